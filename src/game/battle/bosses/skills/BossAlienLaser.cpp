/*
 * Fires the inherited beams while the boss is tweened to a point and, by a delayed call, back
 * again.
 */
#include "game/battle/bosses/skills/BossAlienLaser.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tween.h"

namespace App {

void BossAlienLaser::Skill() {
    EnemiesLaser::Skill();
    // Saved before the tween starts, because MoveBack() returns to this point.
    _oldPosition = transform().position();
    Engine::Tween::Move(gameObject(), _endPositions, kMoveTime);
    Invoke("MoveBack", kMoveBackDelay, [this] { MoveBack(); });
}

void BossAlienLaser::MoveBack() {
    Engine::Tween::Move(gameObject(), _oldPosition, kMoveTime);
}

}  // namespace App
