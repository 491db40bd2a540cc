#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

namespace App {

// A label that shows the smoothed frame rate: "FPS: 58", red below 30 frames per second,
// green otherwise. Sits on an object with a Text.
class ShowFPS : public Engine::Component {
public:
    static constexpr float kSmoothing = 0.1f;
    static constexpr float kSlowFps = 30;

    float _deltaTime = 0;  // the smoothed frame time
    Engine::Handle<Engine::Text> _fpsText;

    void Start() override;
    void Update() override;
};

}  // namespace App
