#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// One straight bullet per offset, at once, from where the enemy is (no time-scale pulse).
class EnemiesBullet : public SkillBase {
public:
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    std::vector<Engine::Vec2> _targetPositions;

    void Skill() override;

    static void Fields(Engine::FieldTable<EnemiesBullet>& f) {
        f.Base<SkillBase>()
            .Field("_bulletPrefab", &EnemiesBullet::_bulletPrefab)
            .Field("_bulletSpeed", &EnemiesBullet::_bulletSpeed)
            .Field("_targetPositions", &EnemiesBullet::_targetPositions);
    }
};

}  // namespace App
