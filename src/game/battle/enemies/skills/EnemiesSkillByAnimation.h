#pragma once

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/SkillBaseRetention.h"

namespace App {

// A move played by the enemy's animator (root motion): the enemy leaves its group for the length
// of the animation steps, so the clip moves it in world space, and rejoins it afterwards.
class EnemiesSkillByAnimation : public SkillBaseRetention {
public:
    Engine::Handle<Engine::GameObject> _parent;

    void Skill() override;
    void SkillDone() override;
};

}  // namespace App
