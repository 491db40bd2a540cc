#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/level/IUpdate.h"

namespace App {

class ManagerData;

// Moves its object towards the player ship every frame (slowed by slow motion), turning its up
// axis along the motion; ticked by ECSUpdate while enabled and while the ship exists.
class FollowPlayerBase : public Engine::Component, public IUpdate {
public:
    float _speed = 3;
    bool _updateRotate = true;
    float _timeCount = 0;
    Engine::Vec3 _directionNormalize;
    Engine::Handle<ManagerData> _mgData;

    void Start() override;
    void OnEnable() override;
    void EUpdate() override;
    virtual void Recycle();
    virtual void ConfigTarget();
    virtual void MoveObject();
    virtual void UpdateRotate();
    void OnDisable() override;

    static void Fields(Engine::FieldTable<FollowPlayerBase>& f) {
        f.Field("_speed", &FollowPlayerBase::_speed)
            .Field("_updateRotate", &FollowPlayerBase::_updateRotate);
    }

protected:
    // False while there is no ship to follow.
    bool Tick();
    virtual void Follow();
};

}  // namespace App
