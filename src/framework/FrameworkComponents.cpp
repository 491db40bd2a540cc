/*
 * Registers the framework's components with the engine's registry under text names. The names are
 * separate literals, so renaming a class does not change the name it is registered under.
 */
#include "framework/FrameworkComponents.h"

#include "engine/ComponentRegistry.h"
#include "framework/AudioPlayer.h"
#include "framework/BlockDialog.h"
#include "framework/SafeAreaLayer.h"
#include "framework/TransitionLayer.h"

namespace Halvorin {

void RegisterFrameworkComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<AudioPlayer>("AudioPlayer");
    ComponentRegistry::Register<BlockDialog>("BlockDialog");
    ComponentRegistry::Register<TransitionLayer>("TransitionLayer");
    ComponentRegistry::Register<SafeAreaLayer>("SafeAreaLayer");
}

}  // namespace Halvorin
