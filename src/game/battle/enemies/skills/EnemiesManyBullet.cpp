/*
 * Runs the base skill, then starts one of two coroutines, both of which wait out kLeadTime before
 * firing.
 */
#include "game/battle/enemies/skills/EnemiesManyBullet.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void EnemiesManyBullet::Skill() {
    SkillBase::Skill();
    if (_fireRate > 0) {
        StartCoroutine(EnemyShot::SpacedBurst(&gameObject(), _bulletPrefab, _targetPositions,
                                              _bulletSpeed, _countBullet, _fireRate, kLeadTime));
    } else {
        StartCoroutine(InstantBurst());
    }
}

Engine::Routine EnemiesManyBullet::InstantBurst() {
    co_await Engine::WaitForSeconds{kLeadTime};
    // Read after the wait, so the burst leaves from where the enemy has moved to; 3 rounds of 4
    // offsets put 12 bullets there in one frame.
    const Engine::Vec3 from = transform().position();
    for (int i = 0; i < _countBullet; ++i)
        EnemyShot::Volley(_bulletPrefab, from, _targetPositions, _bulletSpeed);
}

}  // namespace App
