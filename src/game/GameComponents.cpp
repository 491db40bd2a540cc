#include "game/GameComponents.h"

#include "engine/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "game/ManagerEvents.h"
#include "game/battle/BackgroundMovingController.h"
#include "game/battle/DesTroyParticle.h"
#include "game/battle/DestroyBox.h"
#include "game/battle/DirectionMoving.h"
#include "game/battle/ECSUpdate.h"
#include "game/battle/EnemiesBase.h"
#include "game/battle/HealthBar.h"
#include "game/battle/LevelManager.h"
#include "game/battle/ManagerAudio.h"
#include "game/battle/ManagerEffect.h"
#include "game/battle/ManagerPool.h"
#include "game/battle/SpinArrow.h"
#include "game/cheats/CheatHandler.h"
#include "game/cheats/ShowFPS.h"
#include "game/placeholder/PlaceholderEnemy.h"
#include "game/placeholder/PlaceholderShip.h"
#include "game/progress/ManagerData.h"

namespace App {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    Halvorin::RegisterFrameworkComponents();
    ComponentRegistry::Register<ManagerEvents>("ManagerEvents");
    ComponentRegistry::Register<ECSUpdate>("ECSUpdate");
    ComponentRegistry::Register<LevelManager>("LevelManager");
    ComponentRegistry::Register<ManagerData>("ManagerData");
    ComponentRegistry::Register<ManagerAudio>("ManagerAudio");
    ComponentRegistry::Register<ManagerEffect>("ManagerEffect");
    ComponentRegistry::Register<ManagerPool>("ManagerPool");
    ComponentRegistry::Register<EnemiesBase>("EnemiesBase");
    ComponentRegistry::Register<HealthBar>("HealthBar");
    ComponentRegistry::Register<DesTroyParticle>("DesTroyParticle");
    ComponentRegistry::Register<DestroyBox>("DestroyBox");
    ComponentRegistry::Register<DirectionMoving>("DirectionMoving");
    ComponentRegistry::Register<SpinArrow>("SpinArrow");
    ComponentRegistry::Register<BackgroundMovingController>("BackgroundMovingController");
    ComponentRegistry::Register<PlaceholderShip>("PlaceholderShip");
    ComponentRegistry::Register<PlaceholderEnemy>("PlaceholderEnemy");
    ComponentRegistry::Register<Cheats::CheatHandler>("CheatHandler");
    ComponentRegistry::Register<ShowFPS>("ShowFPS");
}

}  // namespace App
