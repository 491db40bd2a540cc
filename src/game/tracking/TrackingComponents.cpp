/*
 * Enters the two tracking components in the component registry under the names that content uses
 * for them.
 */
#include "game/tracking/TrackingComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/tracking/ManagerFirebase.h"
#include "game/tracking/TrackAppOpen.h"

namespace App {

void RegisterTrackingComponents() {
    Engine::ComponentRegistry::Register<ManagerFirebase>("ManagerFirebase");
    Engine::ComponentRegistry::Register<TrackAppOpen>("TrackAppOpen");
}

}  // namespace App
