#include "game/screens/home/HomeComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/screens/home/UIHome.h"

namespace App {

void RegisterHomeComponents() {
    Engine::ComponentRegistry::Register<UIHome>("UIHome");
}

}  // namespace App
