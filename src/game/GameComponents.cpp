/*
 * Fills the engine's component registry with pairs of a name and a class, so that content can ask
 * for a component by a string. The framework's own entries go in first, then the game's managers,
 * battle pieces, button and cheats, with SpineController entering itself through its own static
 * method. The calls have to run before a template or scene that names one of these components is
 * loaded.
 */
#include "game/GameComponents.h"

#include "engine/ComponentRegistry.h"
#include "framework/FrameworkComponents.h"
#include "game/ManagerEvents.h"
#include "game/battle/BackgroundMovingController.h"
#include "game/battle/BulletBase.h"
#include "game/battle/BulletBehavior.h"
#include "game/battle/BulletFollow.h"
#include "game/battle/BulletNormal.h"
#include "game/battle/DesTroyParticle.h"
#include "game/battle/DestroyBox.h"
#include "game/battle/DirectionMoving.h"
#include "game/battle/ECSUpdate.h"
#include "game/battle/EnemiesBase.h"
#include "game/battle/FollowPlayerBase.h"
#include "game/battle/GunHammer.h"
#include "game/battle/GunRotate.h"
#include "game/battle/GunThunder.h"
#include "game/battle/GunTinker.h"
#include "game/battle/HealthBar.h"
#include "game/battle/Laser.h"
#include "game/battle/LevelManager.h"
#include "game/battle/ManagerAudio.h"
#include "game/battle/ManagerEffect.h"
#include "game/battle/ManagerPool.h"
#include "game/battle/PhysicsLayerMatrix.h"
#include "game/battle/Player.h"
#include "game/battle/PlayerShield.h"
#include "game/battle/RotateBase.h"
#include "game/battle/RotateRandom.h"
#include "game/battle/SpinArrow.h"
#include "game/battle/SpineController.h"
#include "game/battle/WeaponBase.h"
#include "game/cheats/CheatHandler.h"
#include "game/cheats/ShowFPS.h"
#include "game/language/Language.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/ui/BtnPlayer.h"

namespace App {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    // Content can mix framework and game components, so this call brings in the framework's set
    // and callers of this function need not register it separately.
    Halvorin::RegisterFrameworkComponents();
    // The string is the name content uses, the template argument the class it stands for. The two
    // are independent: renaming the class in C++ leaves existing content valid, while changing the
    // string breaks content that still has the old one.
    ComponentRegistry::Register<ManagerEvents>("ManagerEvents");
    ComponentRegistry::Register<ECSUpdate>("ECSUpdate");
    ComponentRegistry::Register<LevelManager>("LevelManager");
    ComponentRegistry::Register<ManagerData>("ManagerData");
    ComponentRegistry::Register<ManagerLanguage>("ManagerLanguage");
    ComponentRegistry::Register<Language>("Language");
    ComponentRegistry::Register<ManagerAudio>("ManagerAudio");
    ComponentRegistry::Register<ManagerEffect>("ManagerEffect");
    ComponentRegistry::Register<ManagerPool>("ManagerPool");
    ComponentRegistry::Register<EnemiesBase>("EnemiesBase");
    ComponentRegistry::Register<HealthBar>("HealthBar");
    // The capital T is in the string as well as in the class, so content that says DestroyParticle
    // matches no entry made here.
    ComponentRegistry::Register<DesTroyParticle>("DesTroyParticle");
    ComponentRegistry::Register<DestroyBox>("DestroyBox");
    ComponentRegistry::Register<DirectionMoving>("DirectionMoving");
    ComponentRegistry::Register<SpinArrow>("SpinArrow");
    ComponentRegistry::Register<BackgroundMovingController>("BackgroundMovingController");
    ComponentRegistry::Register<Player>("Player");
    ComponentRegistry::Register<PlayerShield>("PlayerShield");
    ComponentRegistry::Register<GunHammer>("GunHammer");
    ComponentRegistry::Register<GunThunder>("GunThunder");
    ComponentRegistry::Register<GunTinker>("GunTinker");
    ComponentRegistry::Register<BulletBehavior>("BulletBehavior");
    ComponentRegistry::Register<BulletBase>("BulletBase");
    ComponentRegistry::Register<BulletNormal>("BulletNormal");
    ComponentRegistry::Register<BulletFollow>("BulletFollow");
    ComponentRegistry::Register<Laser>("Laser");
    ComponentRegistry::Register<FollowPlayerBase>("FollowPlayerBase");
    ComponentRegistry::Register<RotateBase>("RotateBase");
    ComponentRegistry::Register<RotateRandom>("RotateRandom");
    ComponentRegistry::Register<GunRotate>("GunRotate");
    ComponentRegistry::Register<WeaponBase>("WeaponBase");
    ComponentRegistry::Register<PhysicsLayerMatrix>("PhysicsLayerMatrix");
    ComponentRegistry::Register<BtnPlayer>("BtnPlayer");
    // The name is chosen inside the class's own Register, so look there, not in this list, before
    // renaming it.
    SpineController::Register();
    // The name leaves out the namespace: content says CheatHandler, not Cheats::CheatHandler.
    ComponentRegistry::Register<Cheats::CheatHandler>("CheatHandler");
    ComponentRegistry::Register<ShowFPS>("ShowFPS");
}

}  // namespace App
