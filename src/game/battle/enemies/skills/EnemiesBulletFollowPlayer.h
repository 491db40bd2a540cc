#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Routine.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// Homing bullets: one, or `_countBullet` of them `_fireRate` seconds apart, each from where the
// enemy is when it leaves (no time-scale pulse).
class EnemiesBulletFollowPlayer : public SkillBase {
public:
    float _timeFollow = 0;
    float _timeLife = 0;
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    int _countBullet = 1;
    float _fireRate = 0.1f;

    void Skill() override;

    static void Fields(Engine::FieldTable<EnemiesBulletFollowPlayer>& f) {
        f.Base<SkillBase>()
            .Field("_timeFollow", &EnemiesBulletFollowPlayer::_timeFollow)
            .Field("_timeLife", &EnemiesBulletFollowPlayer::_timeLife)
            .Field("_bulletPrefab", &EnemiesBulletFollowPlayer::_bulletPrefab)
            .Field("_bulletSpeed", &EnemiesBulletFollowPlayer::_bulletSpeed)
            .Field("_countBullet", &EnemiesBulletFollowPlayer::_countBullet)
            .Field("_fireRate", &EnemiesBulletFollowPlayer::_fireRate);
    }

private:
    void FireOne();
    Engine::Routine Burst();
};

}  // namespace App
