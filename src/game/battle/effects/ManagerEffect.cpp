#include "game/battle/effects/ManagerEffect.h"

#include <cmath>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/screens/common/UIWarning.h"

namespace App {

namespace {
Engine::Task<void> ResetAfterRealSeconds(Engine::Handle<ManagerEffect> effect, double seconds) {
    co_await Engine::Delay(seconds);
    if (ManagerEffect* live = effect.Get()) live->ResetTimeScale();
}
}  // namespace

void ManagerEffect::SetTimeScale(float timescale) {
    if (!(timescale >= 0) || !std::isfinite(timescale)) {
        Engine::Log::Error("ManagerEffect.SetTimeScale: " + std::to_string(timescale) +
                           " is not a time scale; ignored");
        return;
    }
    world().time().timeScale = timescale;
    if (timescale > 0) {
        Invoke("ResetTimeScale", timescale * kPulseRealSeconds, [this] { ResetTimeScale(); });
    } else {
        // Scaled time stands still at 0, so a reset waiting in it would never come; the pulse's
        // three seconds of real time are waited in real time instead.
        ResetAfterRealSeconds(this, kPulseRealSeconds);
    }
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
