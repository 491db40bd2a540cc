/*
 * Fires volleys at the target positions, either spaced out by a coroutine or all at once.
 */
#include "game/battle/bosses/skills/BossAlienBullet.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void BossAlienBullet::Skill() {
    SkillBaseRetention::Skill();
    if (_fireRate > 0) {
        StartCoroutine(EnemyShot::SpacedBurst(&gameObject(), _bulletPrefab, _targetPositions,
                                              _bulletSpeed, _repeat, _fireRate, 0));
        return;
    }
    // With no positive fire rate, a repeat of 3 sends three volleys from one point in the same
    // call.
    const Engine::Vec3 from = transform().position();
    for (int i = 0; i < _repeat; ++i)
        EnemyShot::Volley(_bulletPrefab, from, _targetPositions, _bulletSpeed);
}

}  // namespace App
