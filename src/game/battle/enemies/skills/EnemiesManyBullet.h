#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// A volley: half a second after the skill fires, `_countBullet` rounds of one straight bullet per
// offset, either all at once (`_fireRate` 0) or one bullet every `_fireRate` seconds from where
// the enemy was when the burst began.
class EnemiesManyBullet : public SkillBase {
public:
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    int _countBullet = 1;
    float _fireRate = 0.1f;
    std::vector<Engine::Vec2> _targetPositions;

    void Skill() override;

    static constexpr float kLeadTime = 0.5f;

    static void Fields(Engine::FieldTable<EnemiesManyBullet>& f) {
        f.Base<SkillBase>()
            .Field("_bulletPrefab", &EnemiesManyBullet::_bulletPrefab)
            .Field("_bulletSpeed", &EnemiesManyBullet::_bulletSpeed)
            .Field("_countBullet", &EnemiesManyBullet::_countBullet)
            .Field("_fireRate", &EnemiesManyBullet::_fireRate)
            .Field("_targetPositions", &EnemiesManyBullet::_targetPositions);
    }

private:
    Engine::Routine InstantBurst();
};

}  // namespace App
