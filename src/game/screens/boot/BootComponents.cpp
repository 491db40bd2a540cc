/*
 * Ties the four start-up component types to the text names that content uses, so it has to run
 * before such content is loaded, and a changed name must change in the content too.
 */
#include "game/screens/boot/BootComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/boot/ManagerDontDestroy.h"
#include "game/screens/boot/ManagerScenes.h"
#include "game/screens/boot/UILoading.h"
#include "game/screens/boot/UISplashScene.h"

namespace App {

void RegisterBootComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UISplashScene>("UISplashScene");
    ComponentRegistry::Register<ManagerScenes>("ManagerScenes");
    ComponentRegistry::Register<ManagerDontDestroy>("ManagerDontDestroy");
    ComponentRegistry::Register<UILoading>("UILoading");
}

}  // namespace App
