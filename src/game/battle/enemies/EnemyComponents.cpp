/*
 * Ties the type names written in content to the enemy component classes, one registration for each
 * name. It has to run before content that uses these names is loaded.
 */
#include "game/battle/enemies/EnemyComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/HealthBar.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"
#include "game/battle/enemies/moves/EnemiesDropdownRandom.h"
#include "game/battle/enemies/moves/EnemiesFollowPlayer.h"
#include "game/battle/enemies/moves/EnemiesGoBulletDown.h"
#include "game/battle/enemies/moves/EnemiesGoDown.h"
#include "game/battle/enemies/moves/EnemiesGoZicZac.h"
#include "game/battle/enemies/moves/EnemiesRushPlayer.h"
#include "game/battle/enemies/skills/EnemiesBomber.h"
#include "game/battle/enemies/skills/EnemiesBullet.h"
#include "game/battle/enemies/skills/EnemiesBulletFollowPlayer.h"
#include "game/battle/enemies/skills/EnemiesLaser.h"
#include "game/battle/enemies/skills/EnemiesManyBullet.h"
#include "game/battle/enemies/skills/EnemiesShield.h"
#include "game/battle/enemies/skills/EnemiesSkillByAnimation.h"
#include "game/battle/enemies/skills/EnemiesSpawn.h"
#include "game/battle/enemies/skills/Shield.h"

namespace App {

void RegisterEnemyComponents() {
    using Engine::ComponentRegistry;
    // The string, not the C++ class name, is what content refers to: a class can be renamed
    // freely, while changing a string breaks the data that uses it. EnemiesBase is registered
    // itself, so a plain enemy needs no class of its own.
    ComponentRegistry::Register<EnemiesBase>("EnemiesBase");
    // A bar needs more than its name in content: without a SetTarget call before its first Update
    // it finds no enemy and destroys its object.
    ComponentRegistry::Register<HealthBar>("HealthBar");
    // From here to Shield come the skill classes; a new one needs its include above and a line
    // here.
    ComponentRegistry::Register<EnemiesManyBullet>("EnemiesManyBullet");
    ComponentRegistry::Register<EnemiesBullet>("EnemiesBullet");
    ComponentRegistry::Register<EnemiesBulletFollowPlayer>("EnemiesBulletFollowPlayer");
    ComponentRegistry::Register<EnemiesBomber>("EnemiesBomber");
    ComponentRegistry::Register<EnemiesLaser>("EnemiesLaser");
    ComponentRegistry::Register<EnemiesSkillByAnimation>("EnemiesSkillByAnimation");
    ComponentRegistry::Register<EnemiesSpawn>("EnemiesSpawn");
    ComponentRegistry::Register<EnemiesShield>("EnemiesShield");
    ComponentRegistry::Register<Shield>("Shield");
    // The movement patterns follow, each a component of its own beside the enemy's health
    // component.
    ComponentRegistry::Register<EnemiesDropdown>("EnemiesDropdown");
    ComponentRegistry::Register<EnemiesDropdownRandom>("EnemiesDropdownRandom");
    ComponentRegistry::Register<EnemiesGoDown>("EnemiesGoDown");
    ComponentRegistry::Register<EnemiesGoBulletDown>("EnemiesGoBulletDown");
    ComponentRegistry::Register<EnemiesRushPlayer>("EnemiesRushPlayer");
    ComponentRegistry::Register<EnemiesGoZicZac>("EnemiesGoZicZac");
    ComponentRegistry::Register<EnemiesFollowPlayer>("EnemiesFollowPlayer");
}

}  // namespace App
