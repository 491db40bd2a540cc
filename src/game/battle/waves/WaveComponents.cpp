/*
 * Ties the wave components to the names content uses for them and adds the wave timing check to
 * the engine's content checks.
 */
#include "game/battle/waves/WaveComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "game/battle/waves/CreateLevel.h"
#include "game/battle/waves/IntroMoveEnemy.h"
#include "game/battle/waves/Meteor.h"
#include "game/battle/waves/MeteorSpawn.h"
#include "game/battle/waves/SpawnEnemy.h"
#include "game/battle/waves/WaveTimingCheck.h"

namespace App {

void RegisterWaveComponents() {
    using Engine::ComponentRegistry;
    // The strings are the lookup keys, so renaming a class must leave its string alone unless the
    // content changes with it.
    ComponentRegistry::Register<SpawnEnemy>("SpawnEnemy");
    ComponentRegistry::Register<IntroMoveEnemy>("IntroMoveEnemy");
    ComponentRegistry::Register<MeteorSpawn>("MeteorSpawn");
    ComponentRegistry::Register<Meteor>("Meteor");
    ComponentRegistry::Register<CreateLevel>("CreateLevel");
    Engine::Resources::AddContentCheck("waves", &WaveTimingCheck::Run);
}

}  // namespace App
