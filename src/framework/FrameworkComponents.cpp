#include "framework/FrameworkComponents.h"

#include "engine/ComponentRegistry.h"
#include "framework/AudioPlayer.h"

namespace Halvorin {

void RegisterFrameworkComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<AudioPlayer>("AudioPlayer");
}

}  // namespace Halvorin
