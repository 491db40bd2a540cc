#pragma once

#include "engine/anim/Animator.h"
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace App {

// The ship's shield: while its object is active the ship cannot die. It lasts `_duration`
// seconds, the second half in its warning look ("Timeout"), and recycles whatever touches it
// (the scene's physics layers decide what can).
class PlayerShield : public Engine::Component {
public:
    float _duration = 5;
    Engine::Handle<Engine::Animator> _animator;

    void OnEnable() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void Hide();

    static void Fields(Engine::FieldTable<PlayerShield>& f) {
        f.Field("_duration", &PlayerShield::_duration).Field("_animator", &PlayerShield::_animator);
    }

private:
    void SetTimeout(bool on);
    Engine::Sequence _sequence;
};

}  // namespace App
