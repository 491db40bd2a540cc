/*
 * Registers the home, level-select and pre-level components under their class names. It must run
 * before content that refers to those names is loaded.
 */
#include "game/screens/home/HomeComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/home/UIHome.h"
#include "game/screens/home/UILevel.h"
#include "game/screens/home/UILevelItem.h"
#include "game/screens/home/UIPlay.h"

namespace App {

void RegisterHomeComponents() {
    Engine::ComponentRegistry::Register<UIHome>("UIHome");
    Engine::ComponentRegistry::Register<UILevel>("UILevel");
    Engine::ComponentRegistry::Register<UILevelItem>("UILevelItem");
    Engine::ComponentRegistry::Register<UIPlay>("UIPlay");
}

}  // namespace App
