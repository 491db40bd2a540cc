/*
 * Flies the enemy at the player and brings it back in two phases that two flags keep apart.
 * Skill() raises _moveDown and hands the flight to a tween, whose callback swaps _moveDown for
 * _moveBack. From then on EUpdate() steps the enemy towards the marker left by Illusion() until it
 * is close enough to rejoin its group. The base update runs only when neither flag is set.
 */
#include "game/battle/enemies/moves/EnemiesRushPlayer.h"

#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemyMoves.h"
#include "game/battle/player/Player.h"

namespace App {

void EnemiesRushPlayer::EUpdate() {
    if (!Player::Exists()) return;
    if (_moveBack) {
        MoveBack();
        return;
    }
    if (!_moveDown) SkillBase::EUpdate();
}

void EnemiesRushPlayer::Skill() {
    if (!Player::Exists()) return;
    Illusion();
    _moveDown = true;
    // Must come after Illusion(), which makes the marker under the current parent; leaving first
    // would put it under the grandparent, and MoveBack() would rejoin the wrong object.
    EnemyMoves::LeaveGroup(gameObject());
    MoveDown();
}

void EnemiesRushPlayer::Illusion() {
    // Made once, where the first rush began, and never moved: every rush returns to that slot.
    if (_illusion) return;
    Engine::GameObject* marker = EnemyMoves::Marker(_illusion, gameObject().parent(), world());
    marker->transform().SetPosition(transform().position());
}

void EnemiesRushPlayer::MoveDown() {
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    const Player* player = Player::Instance();
    const Engine::Vec3 ship = player ? player->transform().position() : transform().position();
    _targetPosition = {ship.x, ship.y, 0};
    Engine::Sequence rush = Engine::Tween::Sequence(gameObject());
    rush.Append(
            Engine::Tween::Move(gameObject(), _targetPosition, _targetPosition.Length() / _speed)
                .SetEase(Engine::Ease::Linear))
        .AppendCallback([this] { MoveDownDone(); });
}

void EnemiesRushPlayer::MoveDownDone() {
    _moveDown = false;
    _moveBack = true;
}

void EnemiesRushPlayer::MoveBack() {
    Engine::GameObject* marker = _illusion.Get();
    // With the marker gone the target is the enemy's own position, so the distance is 0 and the
    // return ends at once, without a change of parent.
    _targetPosition = marker ? marker->transform().position() : transform().position();
    if (Engine::Vec3::Distance(transform().position(), _targetPosition) < EnemyMoves::kArrived) {
        _moveBack = false;
        if (marker) gameObject().SetParent(marker->parent());
        if (EnemiesBase* state = _state.Get()) state->_moving = false;
        return;
    }
    MoveObject();
}

void EnemiesRushPlayer::MoveObject() {
    EnemyMoves::MoveTowards(gameObject(), _targetPosition, _speed * world().time().deltaTime);
}

}  // namespace App
