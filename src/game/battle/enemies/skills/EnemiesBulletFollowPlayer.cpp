/*
 * Fires through EnemyShot::Homing, either directly or from a coroutine that spaces the shots.
 */
#include "game/battle/enemies/skills/EnemiesBulletFollowPlayer.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void EnemiesBulletFollowPlayer::Skill() {
    // A count of 0 or less still fires one bullet.
    if (_countBullet < 2) {
        FireOne();
    } else {
        StartCoroutine(Burst());
    }
}

void EnemiesBulletFollowPlayer::FireOne() {
    EnemyShot::Homing(_bulletPrefab, transform().position(), _bulletSpeed, _timeFollow, _timeLife);
}

Engine::Routine EnemiesBulletFollowPlayer::Burst() {
    for (int i = 0; i < _countBullet; ++i) {
        FireOne();
        // The wait also follows the last bullet, so 3 bullets at 0.1 run for 0.3 seconds.
        co_await Engine::WaitForSeconds{_fireRate};
    }
}

}  // namespace App
