#pragma once

namespace Engine {

// The clock of one world. "Scaled" time follows timeScale (0 pauses the game); "unscaled" time is
// the frame clock itself.
struct Time {
    double time = 0;          // scaled seconds since the world started
    double unscaledTime = 0;  // unscaled seconds since the world started
    float deltaTime = 0;      // scaled frame time (the fixed step inside physics steps)
    float unscaledDeltaTime = 0;
    float timeScale = 1;
    float fixedDeltaTime = 0.02f;
    // At most this much scaled time is turned into physics steps per frame, so a long stall does
    // not snowball into ever more steps.
    float maximumDeltaTime = 0.1f;
    long frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace Engine
