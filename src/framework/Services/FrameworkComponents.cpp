/*
 * Registers four components under the names that content uses for them, and declares three
 * templates as required content.
 */
#include "framework/Services/FrameworkComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "framework/Audio/AudioPlayer.h"
#include "framework/Scenes/BlockDialog.h"
#include "framework/Scenes/SafeAreaLayer.h"
#include "framework/Scenes/TransitionLayer.h"

namespace Halvorin {

void RegisterFrameworkComponents() {
    using Engine::ComponentRegistry;
    // Templates refer to a component by this string, so renaming one here means changing the
    // templates that use it.
    ComponentRegistry::Register<AudioPlayer>("AudioPlayer");
    ComponentRegistry::Register<BlockDialog>("BlockDialog");
    ComponentRegistry::Register<TransitionLayer>("TransitionLayer");
    ComponentRegistry::Register<SafeAreaLayer>("SafeAreaLayer");
    // Loaded by name, so the content check must know them.
    using Engine::Resources;
    // The paths are the classes' own constants, so the check covers the very template that
    // TransitionLayer::GetInstance, for one, instantiates.
    Resources::Require(AudioPlayer::kTemplate, Resources::Kind::Template, "the audio players");
    Resources::Require(BlockDialog::kTemplate, Resources::Kind::Template, "the blocking dialog");
    Resources::Require(TransitionLayer::kTemplate, Resources::Kind::Template,
                       "the scene transitions");
}

}  // namespace Halvorin
