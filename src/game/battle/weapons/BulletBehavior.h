#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/battle/level/IUpdate.h"

namespace App {

// The player's bullet: flies at constant speed along a straight path computed from game time
// (so pausing freezes it and slow motion does not slow it), stops at the end of the path, and
// damages at most one target.
class BulletBehavior : public Engine::Component, public IUpdate {
public:
    Engine::TemplateRef _destroyEffect;
    float _speed = 15;
    Engine::Vec3 _startPosition;
    Engine::Vec3 _endPosition;
    int _damage = 0;
    float _distance = 0;
    float _startTime = 0;
    bool _isGotHit = false;

    void OnEnable() override;
    void OnDisable() override;
    void SetData(Engine::Vec3 start, Engine::Vec3 end, int damage);
    void EUpdate() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    static void Fields(Engine::FieldTable<BulletBehavior>& f) {
        f.Field("_destroyEffect", &BulletBehavior::_destroyEffect)
            .Field("_speed", &BulletBehavior::_speed);
    }
};

}  // namespace App
