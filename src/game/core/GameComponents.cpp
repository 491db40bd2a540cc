/*
 * Fills the component registry in one pass: the framework's types, then the game's, either one by
 * one with a name or through a function per feature area, and last the content checks. Nothing is
 * created here; each entry ties a name to a type so that loading a template or scene can build it.
 * It therefore has to run before any content is loaded, PersistentManagers::Create included.
 * Repeat calls are allowed, so a new step must stand being run twice.
 */
#include "game/core/GameComponents.h"

#include "bridges/local/LocalAdComponents.h"
#include "engine/content/ComponentRegistry.h"
#include "framework/Services/FrameworkComponents.h"
#include "game/battle/bosses/BossComponents.h"
#include "game/battle/effects/DesTroyParticle.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/effects/SpineController.h"
#include "game/battle/enemies/EnemyComponents.h"
#include "game/battle/items/ItemComponents.h"
#include "game/battle/level/BackgroundMovingController.h"
#include "game/battle/level/DestroyBox.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/battle/level/LevelManager.h"
#include "game/battle/level/PhysicsLayerMatrix.h"
#include "game/battle/player/Player.h"
#include "game/battle/player/PlayerShield.h"
#include "game/battle/waves/WaveComponents.h"
#include "game/battle/weapons/BulletBase.h"
#include "game/battle/weapons/BulletBehavior.h"
#include "game/battle/weapons/BulletFollow.h"
#include "game/battle/weapons/BulletNormal.h"
#include "game/battle/weapons/DirectionMoving.h"
#include "game/battle/weapons/FollowPlayerBase.h"
#include "game/battle/weapons/GunHammer.h"
#include "game/battle/weapons/GunRotate.h"
#include "game/battle/weapons/GunThunder.h"
#include "game/battle/weapons/GunTinker.h"
#include "game/battle/weapons/Laser.h"
#include "game/battle/weapons/RotateBase.h"
#include "game/battle/weapons/RotateRandom.h"
#include "game/battle/weapons/SpinArrow.h"
#include "game/battle/weapons/WeaponBase.h"
#include "game/cheats/CheatHandler.h"
#include "game/cheats/ShowFPS.h"
#include "game/core/ContentChecks.h"
#include "game/core/ManagerEvents.h"
#include "game/language/Language.h"
#include "game/language/ManagerLanguage.h"
#include "game/notifications/NotificationsComponents.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/RewardsComponents.h"
#include "game/screens/BtnPlayer.h"
#include "game/screens/base/ScreenComponents.h"
#include "game/screens/battle/BattleScreenComponents.h"
#include "game/screens/boot/BootComponents.h"
#include "game/screens/home/HomeComponents.h"
#include "game/screens/intro/IntroScreenComponents.h"
#include "game/screens/results/ResultComponents.h"
#include "game/screens/rewards/RewardScreenComponents.h"
#include "game/screens/settings/SettingsComponents.h"
#include "game/screens/shop/ShopComponents.h"
#include "game/tracking/TrackingComponents.h"

namespace App {

void RegisterGameComponents() {
    using Engine::ComponentRegistry;
    Halvorin::RegisterFrameworkComponents();
    // The string, not the C++ class name, is what content refers to, so changing it breaks the
    // templates and scenes that use it. ManagerEvents is a Singleton: if content puts a second one
    // in the world, its Awake destroys the whole game object it sits on.
    ComponentRegistry::Register<ManagerEvents>("ManagerEvents");
    ComponentRegistry::Register<ECSUpdate>("ECSUpdate");
    ComponentRegistry::Register<LevelManager>("LevelManager");
    // PersistentManagers::Create instantiates a template that carries this component and then
    // finds it through ManagerData::Instance().
    ComponentRegistry::Register<ManagerData>("ManagerData");
    ComponentRegistry::Register<ManagerLanguage>("ManagerLanguage");
    ComponentRegistry::Register<Language>("Language");
    ComponentRegistry::Register<ManagerAudio>("ManagerAudio");
    ComponentRegistry::Register<ManagerEffect>("ManagerEffect");
    ComponentRegistry::Register<ManagerPool>("ManagerPool");
    // The names of these four groups are given inside the functions, so a new enemy, boss, item or
    // wave component is added there and not in this list.
    RegisterEnemyComponents();
    RegisterBossComponents();
    RegisterItemComponents();
    RegisterWaveComponents();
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
    // Each line covers just the type it names. The Base types have entries of their own beside
    // BulletNormal and BulletFollow, so content can name them directly.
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
    // No name is passed here; SpineController's own Register function takes care of its
    // registration.
    SpineController::Register();
    // Only makes the type known, with its four editable values. Whether a run gets a handler
    // through StartIfWanted is decided by its start options, not by this entry.
    ComponentRegistry::Register<Cheats::CheatHandler>("CheatHandler");
    ComponentRegistry::Register<ShowFPS>("ShowFPS");
    Halvorin::RegisterLocalAdComponents();
    RegisterTrackingComponents();
    RegisterRewardsComponents();
    RegisterNotificationsComponents();
    RegisterScreenComponents();
    RegisterShopComponents();
    RegisterBootComponents();
    RegisterHomeComponents();
    RegisterBattleScreenComponents();
    RegisterSettingsComponents();
    RegisterResultComponents();
    RegisterRewardScreenComponents();
    RegisterIntroScreenComponents();
    // Kept with the components so that whatever calls this function, main() or a test, also has
    // the required resources declared before a content check runs.
    RegisterContentChecks();
}

}  // namespace App
