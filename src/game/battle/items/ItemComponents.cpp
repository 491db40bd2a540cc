/*
 * Ties each item component class to the name that content uses for it.
 */
#include "game/battle/items/ItemComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/battle/items/ConfigRandomItems.h"
#include "game/battle/items/ManagerRandomItems.h"
#include "game/battle/items/MoveItem.h"

namespace App {

// Content finds a class by these strings, so changing one breaks the content that still uses the
// old name.
void RegisterItemComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<ManagerRandomItems>("ManagerRandomItems");
    ComponentRegistry::Register<ConfigRandomItems>("ConfigRandomItems");
    ComponentRegistry::Register<MoveItem>("MoveItem");
}

}  // namespace App
