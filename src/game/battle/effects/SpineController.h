#pragma once

#include <string>

#include "engine/anim/Animator.h"

namespace App {

// On an animator state: when the state is entered, plays `_animationName` on the named-animation
// player of the animator's object (track 0, looping per `_loop`). Authored in the controller
// data as {"type": "SpineController", "_animationName": "idle", "_loop": true}.
class SpineController : public Engine::StateBehaviour {
public:
    std::string _animationName;
    bool _loop = true;

    void OnStateEnter(Engine::Animator& animator, const Engine::AnimatorStateInfo& state) override;

    // Makes the type nameable in controller data; idempotent.
    static void Register();
};

}  // namespace App
