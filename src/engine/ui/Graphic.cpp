/*
 * Maps anchors to fractions and settles the angle an image is drawn at.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Vec2 AnchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    // MiddleRight is 5: column 2, row 1, giving {1, 0.5}.
    return {0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3)};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

float Image::DrawnRotation(float rotation) const {
    if (!std::isfinite(rotation)) return 0;
    // fmod keeps the sign: with symmetry 30, 95 gives 5 and -95 gives -5.
    return _symmetry > 0 ? std::fmod(rotation, _symmetry) : rotation;
}

const std::string& Text::AnimatedSprite() const {
    static const std::string none;
    return none;
}

}  // namespace Engine
