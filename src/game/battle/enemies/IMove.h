#pragma once

#include "engine/core/Math.h"

namespace App {

// Something a skill can send to a point: an enemy moved into a formation (a boss gathering its
// minions, for one).
class IMove {
public:
    virtual ~IMove() = default;
    // Tweens the local position to endPosition over moveDuration seconds, unless the enemy is in
    // a scripted move of its own.
    virtual void MoveTo(Engine::Vec3 endPosition, float moveDuration) = 0;
};

}  // namespace App
