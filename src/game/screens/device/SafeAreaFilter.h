#pragma once

#include "engine/core/Component.h"

namespace App {

// Fits its own UI rectangle to the safe area, by its anchors, when it wakes. It needs a
// RectTransform on its object.
class SafeAreaFilter : public Engine::Component {
public:
    void Awake() override;
};

}  // namespace App
