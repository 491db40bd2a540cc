/*
 * Registers the boss controllers and their skills with the component registry, each under a text
 * name. Every type is a template argument here, which is why all their headers are included. A new
 * boss or skill of this group needs both its include and a line below.
 */
#include "game/battle/bosses/BossComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/battle/bosses/BossBagon.h"
#include "game/battle/bosses/BossBagonLazer.h"
#include "game/battle/bosses/BossBase.h"
#include "game/battle/bosses/BossBee.h"
#include "game/battle/bosses/BossGod.h"
#include "game/battle/bosses/BossHydra.h"
#include "game/battle/bosses/skills/BossAlienBullet.h"
#include "game/battle/bosses/skills/BossAlienLaser.h"
#include "game/battle/bosses/skills/BossBagonSpawn.h"
#include "game/battle/bosses/skills/BossBeeBullet.h"
#include "game/battle/bosses/skills/BossBeeDropDown.h"
#include "game/battle/bosses/skills/BossBeeGun.h"
#include "game/battle/bosses/skills/BossBeeSpawnEnemy.h"
#include "game/battle/bosses/skills/BossChildsDropdown.h"
#include "game/battle/bosses/skills/BossChildsLaser.h"
#include "game/battle/bosses/skills/BossGodBullet.h"
#include "game/battle/bosses/skills/BossRotateMove.h"
#include "game/battle/bosses/skills/DropDownAndRotate.h"
#include "game/battle/bosses/skills/MinionBeeDropDown.h"

namespace App {

void RegisterBossComponents() {
    using Engine::ComponentRegistry;
    // The text is spelled out apart from the type, so renaming a class does not change the name
    // content uses. BossBase is no parent of the bosses below: it is a component of its own that
    // looks up the EnemiesBase beside it.
    ComponentRegistry::Register<BossBase>("BossBase");
    ComponentRegistry::Register<BossBee>("BossBee");
    ComponentRegistry::Register<BossBagon>("BossBagon");
    ComponentRegistry::Register<BossBagonLazer>("BossBagonLazer");
    ComponentRegistry::Register<BossGod>("BossGod");
    ComponentRegistry::Register<BossHydra>("BossHydra");
    // Skills are registered apart from the bosses that drive them. BossGod, for one, finds its
    // BossGodBullet on its own object, while BossBagon reaches BossBagonSpawn through a handle set
    // in content.
    ComponentRegistry::Register<BossGodBullet>("BossGodBullet");
    ComponentRegistry::Register<BossAlienBullet>("BossAlienBullet");
    ComponentRegistry::Register<BossAlienLaser>("BossAlienLaser");
    ComponentRegistry::Register<BossBeeBullet>("BossBeeBullet");
    ComponentRegistry::Register<BossBeeGun>("BossBeeGun");
    ComponentRegistry::Register<BossBeeDropDown>("BossBeeDropDown");
    ComponentRegistry::Register<MinionBeeDropDown>("MinionBeeDropDown");
    ComponentRegistry::Register<BossBeeSpawnEnemy>("BossBeeSpawnEnemy");
    ComponentRegistry::Register<BossBagonSpawn>("BossBagonSpawn");
    ComponentRegistry::Register<BossChildsDropdown>("BossChildsDropdown");
    ComponentRegistry::Register<BossChildsLaser>("BossChildsLaser");
    ComponentRegistry::Register<DropDownAndRotate>("DropDownAndRotate");
    ComponentRegistry::Register<BossRotateMove>("BossRotateMove");
}

}  // namespace App
