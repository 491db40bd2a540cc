#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/level/IDamage.h"
#include "game/battle/level/IDestroy.h"

namespace App {

// An enemy beam: opens from a line to `_scale.x` wide in 0.2 s (after `_delayDuration`), stays
// open for `_duration` from the start of the opening, closes in 0.2 s and switches itself off.
// The line before the opening is only a warning: its collider is off until the beam opens.
class Laser : public Engine::Component, public IDamage, public IDestroy {
public:
    Engine::Vec2 _scale{1, 1};
    float _duration = 1;
    float _delayDuration = 0;

    void OnEnable() override;
    void ActiveLaser();
    void Done();
    int GetDamage() override { return 1; }
    void DestroyThis() override;

    static constexpr float kOpenTime = 0.2f;

    static void Fields(Engine::FieldTable<Laser>& f) {
        f.Field("_scale", &Laser::_scale)
            .Field("_duration", &Laser::_duration)
            .Field("_delayDuration", &Laser::_delayDuration);
    }
};

}  // namespace App
