#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "game/battle/enemies/AnimParameter.h"

namespace App {

// One animation step of a skill: set a bool or fire a trigger on the enemy's animator, then wait
// `_duration` seconds. `_animName` is one parameter, or "a|b" (one of them at random), or "a&b"
// (all of them).
struct AnimController {
    AnimParameter _parameterType = AnimParameter::WaitASecond;
    std::string _animName;
    bool _value = false;
    float _duration = 0;

    static void Fields(Engine::FieldTable<AnimController>& f) {
        f.Field("_parameterType", &AnimController::_parameterType)
            .Field("_animName", &AnimController::_animName)
            .Field("_value", &AnimController::_value)
            .Field("_duration", &AnimController::_duration);
    }
};

}  // namespace App
