#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "game/battle/enemies/SkillBaseRetention.h"

namespace App {

// The aimed burst: bullets fly out to the offsets of `_deltaPosition` around the boss, from the
// last offset to the first, one every `_spawnRate` seconds, each taking 1 s to settle. Homing
// ones wait there turning towards the ship; `_delayShoot` seconds after the skill fired they are
// let go, the last placed first, one every `_fireRate` seconds, each flying straight at where the
// ship was when it left.
class BossGodBullet : public SkillBaseRetention {
public:
    Engine::TemplateRef _bullet;  // the god boss switches it
    float _bulletSpeed = 0;
    float _spawnRate = 0.1f;
    float _fireRate = 0.1f;
    float _delayShoot = 1.5f;
    std::vector<Engine::Vec3> _deltaPosition;

    // Run state.
    std::vector<Engine::Handle<Engine::GameObject>> _listBullet;  // placed, in placing order

    void Skill() override;
    void StartShoot();

    static constexpr float kPlaceTime = 1;
    // Parked: still, turning to the ship, and living until it is let go.
    static constexpr float kParkedTime = 99;

    static void Fields(Engine::FieldTable<BossGodBullet>& f) {
        f.Base<SkillBase>()
            .Field("_bullet", &BossGodBullet::_bullet)
            .Field("_bulletSpeed", &BossGodBullet::_bulletSpeed)
            .Field("_spawnRate", &BossGodBullet::_spawnRate)
            .Field("_fireRate", &BossGodBullet::_fireRate)
            .Field("_delayShoot", &BossGodBullet::_delayShoot)
            .Field("_deltaPosition", &BossGodBullet::_deltaPosition);
    }

private:
    Engine::Routine Place();
    Engine::Routine Release();
};

}  // namespace App
