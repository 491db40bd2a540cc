#pragma once

#include <string>

#include "engine/core/Math.h"

namespace Engine {

// What an animation clip's colour, alpha and sprite keys write to: implemented by whatever draws
// an object (sprite renderers, UI graphics). Clips find it with GetComponent on the keyed object.
class ColorTarget {
public:
    virtual ~ColorTarget() = default;
    virtual Color AnimatedColor() const = 0;
    virtual void SetAnimatedColor(Color color) = 0;
    virtual const std::string& AnimatedSprite() const = 0;
    virtual void SetAnimatedSprite(const std::string& path) = 0;
};

}  // namespace Engine
