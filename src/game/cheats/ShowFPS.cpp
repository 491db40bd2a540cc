/*
 * Keeps a running average of the frame time and writes its inverse to the Text on the same object.
 */
#include "game/cheats/ShowFPS.h"

#include <cmath>
#include <string>

#include "engine/core/World.h"

namespace App {

void ShowFPS::Start() {
    _fpsText = GetComponent<Engine::Text>();
}

void ShowFPS::Update() {
    const float frameTime = world().time().deltaTime;
    if (frameTime <= 0) return;  // paused: nothing to measure
    // From 0, a steady 0.02 s frame gives 0.002, then 0.0038: about 500, then 264.
    _deltaTime += (frameTime - _deltaTime) * kSmoothing;
    const float fps = 1.0f / _deltaTime;
    Engine::Text* text = _fpsText.Get();
    if (!text) return;
    text->SetText("FPS: " + std::to_string(static_cast<long>(std::ceil(fps))));
    text->SetColor(fps < kSlowFps ? Engine::Color{1, 0, 0, 1} : Engine::Color{0, 1, 0, 1});
}

}  // namespace App
