#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace App {

// A death burst: when the enemy is destroyed while the game is Playing, one straight bullet per
// offset from where it died. Not a skill: it never rolls.
class EnemiesBomber : public Engine::Component {
public:
    Engine::TemplateRef _bulletPrefab;
    float _bulletSpeed = 0;
    std::vector<Engine::Vec2> _targetPositions;

    void OnDestroy() override;

    static void Fields(Engine::FieldTable<EnemiesBomber>& f) {
        f.Field("_bulletPrefab", &EnemiesBomber::_bulletPrefab)
            .Field("_bulletSpeed", &EnemiesBomber::_bulletSpeed)
            .Field("_targetPositions", &EnemiesBomber::_targetPositions);
    }
};

}  // namespace App
