/*
 * Declares a component that is both an engine Component and an IUpdate, with OnEnable and
 * OnDisable as the hooks around its ticking. The field table exposes the direction, the speed and
 * the settings for a random speed to content.
 */
#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/level/IUpdate.h"

namespace Engine {
class Rigidbody2D;
}

namespace App {

class ManagerData;

// Moves its body at a constant velocity (slowed by slow motion), ticked by ECSUpdate while
// enabled.
class DirectionMoving : public Engine::Component, public IUpdate {
public:
    Engine::Vec3 _direction;
    float _speed = 5;
    bool _randSpeed = false;
    float _randSpeedMin = 0;
    float _randSpeedMax = 0;
    // The two handles are absent from the field table, so content cannot set them and they must be
    // filled at run time.
    Engine::Handle<ManagerData> _mgData;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void EUpdate() override;

    static void Fields(Engine::FieldTable<DirectionMoving>& f) {
        f.Field("_direction", &DirectionMoving::_direction)
            .Field("_speed", &DirectionMoving::_speed)
            .Field("_randSpeed", &DirectionMoving::_randSpeed)
            .Field("_randSpeedMin", &DirectionMoving::_randSpeedMin)
            .Field("_randSpeedMax", &DirectionMoving::_randSpeedMax);
    }
};

}  // namespace App
