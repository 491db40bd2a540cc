/*
 * Passes its authored offsets and the enemy's current position straight to EnemyShot::Volley,
 * keeping no state between shots.
 */
#include "game/battle/enemies/skills/EnemiesBullet.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void EnemiesBullet::Skill() {
    EnemyShot::Volley(_bulletPrefab, transform().position(), _targetPositions, _bulletSpeed);
}

}  // namespace App
