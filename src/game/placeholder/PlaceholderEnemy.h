#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"

namespace App {

// Stands in for what ends an enemy until the ship can shoot: the enemy is destroyed `_lifeTime`
// seconds after it first appears, as if shot down.
class PlaceholderEnemy : public Engine::Component {
public:
    float _lifeTime = 4;

    void Start() override;

    static void Fields(Engine::FieldTable<PlaceholderEnemy>& f) {
        f.Field("_lifeTime", &PlaceholderEnemy::_lifeTime);
    }
};

}  // namespace App
