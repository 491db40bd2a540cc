/*
 * Ties three result UI classes to the strings content uses for them, so a changed string here must
 * change in content too.
 */
#include "game/screens/results/ResultComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/results/UIDefeat.h"
#include "game/screens/results/UIWin.h"
#include "game/screens/results/UIWinLose.h"

namespace App {

void RegisterResultComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UIWinLose>("UIWinLose");
    ComponentRegistry::Register<UIWin>("UIWin");
    ComponentRegistry::Register<UIDefeat>("UIDefeat");
}

}  // namespace App
