#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/enemies/SkillBaseRetention.h"

namespace App {

// A volley held while its animation steps last: `_repeat` rounds of one straight bullet per
// offset, one every `_fireRate` seconds from where the boss was when it fired, or (with
// `_fireRate` 0) all of them at once. Unlike an enemy's volley it fires at once, without a lead.
class BossAlienBullet : public SkillBaseRetention {
public:
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    float _fireRate = 0.1f;
    std::vector<Engine::Vec2> _targetPositions;
    int _repeat = 5;

    void Skill() override;

    static void Fields(Engine::FieldTable<BossAlienBullet>& f) {
        f.Base<SkillBase>()
            .Field("_bulletPrefab", &BossAlienBullet::_bulletPrefab)
            .Field("_bulletSpeed", &BossAlienBullet::_bulletSpeed)
            .Field("_fireRate", &BossAlienBullet::_fireRate)
            .Field("_targetPositions", &BossAlienBullet::_targetPositions)
            .Field("_repeat", &BossAlienBullet::_repeat);
    }
};

}  // namespace App
