/*
 * Ties the name "UIIntroScreen" to its class in the engine's component registry.
 */
#include "game/screens/intro/IntroScreenComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/intro/UIIntroScreen.h"

namespace App {

void RegisterIntroScreenComponents() {
    Engine::ComponentRegistry::Register<UIIntroScreen>("UIIntroScreen");
}

}  // namespace App
