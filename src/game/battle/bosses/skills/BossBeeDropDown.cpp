/*
 * Wraps the inherited dive in the boss's own animations: IEAnimation() plays the wind-up and then
 * starts the dive, and MoveDownDone() goes back to idle before the base finishes it.
 */
#include "game/battle/bosses/skills/BossBeeDropDown.h"

#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/GameObject.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemyMoves.h"

namespace App {

void BossBeeDropDown::Skill() {
    // Goes straight to SkillBase, past EnemiesDropdown, so the dive is left to IEAnimation().
    SkillBase::Skill();
}

Engine::Routine BossBeeDropDown::IEAnimation() {
    // Set before the wait, so the boss already counts as moving during the wind-up.
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    if (auto* skeleton = GetComponent<Engine::SkeletonPlayer>()) {
        skeleton->SetAnimation(0, "prick", false);
        co_await Engine::WaitForSeconds{kPrickTime};
    }
    Illusion();
    _moveDown = true;
    EnemyMoves::LeaveGroup(gameObject());
    MoveDown();
    if (auto* skeleton = GetComponent<Engine::SkeletonPlayer>())
        skeleton->SetAnimation(0, "prick2", true);
}

void BossBeeDropDown::MoveDownDone() {
    if (auto* skeleton = GetComponent<Engine::SkeletonPlayer>())
        skeleton->SetAnimation(0, "idle", true);
    EnemiesDropdown::MoveDownDone();
}

}  // namespace App
