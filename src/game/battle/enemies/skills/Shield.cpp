/*
 * Counts down the points set by ProtectTarget() and, once they run out, hides the shield before
 * calling the owner back.
 */
#include "game/battle/enemies/skills/Shield.h"

#include "engine/core/GameObject.h"

namespace App {

void Shield::ProtectTarget(int shieldHP, std::function<void()> notProtected) {
    _hp = shieldHP;
    _notProtected = std::move(notProtected);
    gameObject().SetActive(true);
}

void Shield::GotHit(int damageTaken) {
    _hp -= damageTaken;
    // Reaching exactly 0 breaks it; damage beyond the remaining points is lost.
    if (_hp > 0) return;
    ShowEffect();
    gameObject().SetActive(false);
    if (_notProtected) _notProtected();
}

}  // namespace App
