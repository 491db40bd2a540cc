#include "game/battle/enemies/skills/EnemiesManyBullet.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void EnemiesManyBullet::Skill() {
    SkillBase::Skill();
    StartCoroutine(_fireRate > 0 ? SpacedBurst() : InstantBurst());
}

Engine::Routine EnemiesManyBullet::InstantBurst() {
    co_await Engine::WaitForSeconds{kLeadTime};
    const Engine::Vec3 from = transform().position();
    for (int i = 0; i < _countBullet; ++i)
        EnemyShot::Volley(_bulletPrefab, from, _targetPositions, _bulletSpeed);
}

Engine::Routine EnemiesManyBullet::SpacedBurst() {
    co_await Engine::WaitForSeconds{kLeadTime};
    const Engine::Vec3 from = transform().position();
    for (int i = 0; i < _countBullet; ++i) {
        for (std::size_t k = 0; k < _targetPositions.size(); ++k) {
            EnemyShot::Straight(_bulletPrefab, from, _targetPositions[k], _bulletSpeed);
            co_await Engine::WaitForSeconds{_fireRate};
        }
    }
}

}  // namespace App
