/*
 * Logs a warning on waking and has no other effect.
 */
#include "game/screens/device/CheckBannerVisible.h"

#include "engine/core/Log.h"

namespace App {

void CheckBannerVisible::Awake() {
    Engine::Log::Warning("Do nothing now, must be deleted");
}

}  // namespace App
