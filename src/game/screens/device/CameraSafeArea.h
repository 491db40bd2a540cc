#pragma once

#include "engine/core/Component.h"

namespace App {

// Fits the main camera's view to the safe area's height, once, when it starts.
class CameraSafeArea : public Engine::Component {
public:
    void Start() override;
};

}  // namespace App
