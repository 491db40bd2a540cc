#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

Vec2 AnchorFraction(TextAnchor anchor) {
    const int i = static_cast<int>(anchor);
    return {0.5f * static_cast<float>(i % 3), 1.0f - 0.5f * static_cast<float>(i / 3)};
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

const std::string& Text::AnimatedSprite() const {
    static const std::string none;
    return none;
}

}  // namespace Engine
