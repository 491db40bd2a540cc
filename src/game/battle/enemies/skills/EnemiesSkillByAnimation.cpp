#include "game/battle/enemies/skills/EnemiesSkillByAnimation.h"

#include "game/battle/enemies/EnemiesBase.h"

namespace App {

void EnemiesSkillByAnimation::Skill() {
    _parent = gameObject().parent();
    gameObject().SetParent(nullptr);
    SkillBaseRetention::Skill();
}

void EnemiesSkillByAnimation::SkillDone() {
    SkillBaseRetention::SkillDone();
    // A group destroyed meanwhile leaves the enemy at the root.
    gameObject().SetParent(_parent.Get());
}

}  // namespace App
