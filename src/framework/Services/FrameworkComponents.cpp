#include "framework/Services/FrameworkComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "framework/Audio/AudioPlayer.h"
#include "framework/Scenes/BlockDialog.h"
#include "framework/Scenes/SafeAreaLayer.h"
#include "framework/Scenes/TransitionLayer.h"

namespace Halvorin {

void RegisterFrameworkComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<AudioPlayer>("AudioPlayer");
    ComponentRegistry::Register<BlockDialog>("BlockDialog");
    ComponentRegistry::Register<TransitionLayer>("TransitionLayer");
    ComponentRegistry::Register<SafeAreaLayer>("SafeAreaLayer");
}

}  // namespace Halvorin
