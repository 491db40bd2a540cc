/*
 * Passes one firing of the boss's skill on to each minion that still exists, as beams and a swing
 * animation.
 */
#include "game/battle/bosses/skills/BossChildsLaser.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "game/battle/enemies/IChilds.h"
#include "game/battle/enemies/skills/EnemiesLaser.h"

namespace App {

void BossChildsLaser::Skill() {
    // Comes before the spawner check, so the boss's own part runs even with no minions to command.
    SkillBaseRetention::Skill();
    const IChilds* spawner = GetComponent<IChilds>();
    if (!spawner) return;
    for (const auto& handle : spawner->GetChilds()) {
        Engine::GameObject* child = handle.Get();
        if (!child) continue;
        // Beams and swing are independent: a minion with only one of the two components still does
        // that part.
        if (auto* beams = child->GetComponent<EnemiesLaser>()) beams->Skill();
        if (auto* animator = child->GetComponent<Engine::Animator>())
            animator->SetTrigger(Engine::Random::Range(0, 2) == 0 ? "MoveRightBack"
                                                                  : "MoveLeftBack");
    }
}

}  // namespace App
