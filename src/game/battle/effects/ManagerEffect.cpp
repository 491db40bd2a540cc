#include "game/battle/effects/ManagerEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/screens/common/UIWarning.h"

namespace App {

void ManagerEffect::SetTimeScale(float timescale) {
    // A scale of 0 (or less) would stop scaled time for good: the reset, which waits in scaled
    // time, could never fire and the game would stay frozen.
    if (!(timescale > 0) || !std::isfinite(timescale)) {
        Engine::Log::Error("ManagerEffect.SetTimeScale: " + std::to_string(timescale) +
                           " is not a positive time scale; ignored");
        return;
    }
    world().time().timeScale = timescale;
    Invoke("ResetTimeScale", timescale * kPulseRealSeconds, [this] { ResetTimeScale(); });
}

void ManagerEffect::ResetTimeScale() {
    world().time().timeScale = 1;
}

void ManagerEffect::ShowWarning() {
    isWarning = false;
    // The warning sets isWarning back to true when it is destroyed. Without its template there
    // is none to wait for, and a later boss may try again.
    UIWarning* warning = UIBase<UIWarning>::GetInstance();
    if (!warning) {
        isWarning = true;
        return;
    }
    warning->gameObject().SetActive(true);
}

}  // namespace App
