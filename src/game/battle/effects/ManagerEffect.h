#pragma once

#include "game/core/Singleton.h"

namespace App {

// Screen-wide effects: short pulses of the engine's global time scale (a slow-motion beat when an
// enemy dies, a speed-up from some skills) and the boss warning.
class ManagerEffect : public Singleton<ManagerEffect> {
public:
    bool isWarning = true;  // the warning screen may be shown

    // Sets the engine time scale and puts it back to 1 after 3 s of real time (timescale x 3 s
    // of scaled time; at 0, a freeze, 3 s of real time). A later pulse overrides an earlier one;
    // every reset still fires. Negative or non-finite scales are refused.
    void SetTimeScale(float timescale);
    void ResetTimeScale();
    void ShowWarning();

    static constexpr float kPulseRealSeconds = 3;
};

}  // namespace App
