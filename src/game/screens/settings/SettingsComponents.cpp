#include "game/screens/settings/SettingsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/settings/UISettings.h"

namespace App {

void RegisterSettingsComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UISettings>("UISettings");
    ComponentRegistry::Register<UIRating>("UIRating");
}

}  // namespace App
