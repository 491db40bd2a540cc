/*
 * Binds the settings and pause popup classes to the names by which content asks the component
 * registry for them.
 */
#include "game/screens/settings/SettingsComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/settings/UIPause.h"
#include "game/screens/settings/UISettings.h"

namespace App {

void RegisterSettingsComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UISettings>("UISettings");
    ComponentRegistry::Register<UIPause>("UIPause");
}

}  // namespace App
