/*
 * Registers the battle screen's component types by name; UIBase takes a screen's template name
 * from this registration when there is one.
 */
#include "game/screens/battle/BattleScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/battle/UIGamePlay.h"
#include "game/screens/battle/UIRevive.h"
#include "game/screens/battle/UIReviveLayout.h"

namespace App {

void RegisterBattleScreenComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UIGamePlay>("UIGamePlay");
    ComponentRegistry::Register<UIRevive>("UIRevive");
    ComponentRegistry::Register<UIReviveLayout>("UIReviveLayout");
}

}  // namespace App
