/*
 * Runs a hop, a dive and a return as separate tween sequences, the last callback of each starting
 * the next. _moveRandom, _moveDown and _moveBack mark the stage, and the timer counts only when
 * none is set. The enemy's _moving stays set across the stages until CheckDropDown or MoveBackDone
 * clears it. The member sequence follows the current stage, so that OnDestroy can stop it.
 */
#include "game/battle/enemies/moves/EnemiesGoDown.h"

#include <cmath>

#include "engine/core/World.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemyMoves.h"

namespace App {

void EnemiesGoDown::Start() {
    StartTimer();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
    _cornorBottom = EnemyMoves::BottomCorner();
}

void EnemiesGoDown::EUpdate() {
    if (_moveRandom || _moveDown || _moveBack) return;
    SkillBase::EUpdate();
}

void EnemiesGoDown::OnDestroy() {
    // The callbacks capture this, so none may fire after the component is gone.
    sequence.Kill();
}

void EnemiesGoDown::Restart() {
    sequence.Kill();
    sequence = Engine::Tween::Sequence(gameObject());
}

void EnemiesGoDown::Skill() {
    SkillBase::Skill();
    _targetPosition = EnemyMoves::RandomPoint(_limitBottomLeft, _limitTopRight);
    _moveRandom = true;
    MoveRandom();
}

void EnemiesGoDown::MoveRandom() {
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    // Kills the earlier sequence, so that two of them do not pull at the enemy at once.
    Restart();
    const float length = Engine::Vec3::Distance(transform().position(), _targetPosition);
    sequence
        .Append(Engine::Tween::Move(gameObject(), _targetPosition, length / _speed)
                    .SetEase(Engine::Ease::Linear))
        .AppendCallback([this] { CheckDropDown(); });
}

void EnemiesGoDown::CheckDropDown() {
    // Without a dive the skill ends on landing, so both flags are released here. With one, _moving
    // stays set until MoveBackDone.
    if (!_isDropDown) {
        if (EnemiesBase* state = _state.Get()) state->_moving = false;
        _moveRandom = false;
        return;
    }
    SkillDropDown();
}

void EnemiesGoDown::SkillDropDown() {
    // Placed before the dive moves the enemy, because MoveBack takes the marker's position as
    // home.
    Illusion();
    _moveRandom = false;
    _moveDown = true;
    MoveDown();
}

void EnemiesGoDown::Illusion() {
    Engine::GameObject* marker = EnemyMoves::Marker(_illusion, nullptr, world());
    marker->transform().SetPosition(transform().position());
}

void EnemiesGoDown::MoveDown() {
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    Engine::GameObject& self = gameObject();
    float y = transform().position().y;
    Engine::Vec2 prev{0, 0};
    // Built after the caller's sequence callback has returned: killing the sequence from inside
    // its own callback would cut the dive off before it starts.
    Engine::Sequence dive = Engine::Tween::Sequence(self);
    for (Engine::Vec2 way : _ways) {
        Engine::Vec2 step = way;
        y += step.y;
        const bool last = y < _cornorBottom.y;
        // From y -4 with way.y -3 and the edge at -6, y is now -7 and the factor is 1 - 1/3, so
        // the step ends at -6. Scaling the whole vector keeps its direction.
        if (last) step = step * (1 - (_cornorBottom.y - y) / std::fabs(way.y));
        dive.Append(Engine::Tween::MoveBy(self, step, (step - prev).Length() / _speed)
                        .SetEase(Engine::Ease::Linear));
        prev = step;
        if (last) break;
    }
    dive.AppendCallback([this] { MoveDownDone(); });
    sequence = dive;
}

void EnemiesGoDown::MoveDownDone() {
    _moveDown = false;
    _moveBack = true;
    world().time().timeScale = 1;
    MoveBack();
}

void EnemiesGoDown::MoveBack() {
    Engine::GameObject* marker = _illusion.Get();
    // Without a marker the enemy's own position serves as home: the length is 0, and MoveBackDone
    // is still queued to release the flags.
    const Engine::Vec3 home = marker ? marker->transform().position() : transform().position();
    const float length = Engine::Vec3::Distance(transform().position(), home);
    Engine::Sequence back = Engine::Tween::Sequence(gameObject());
    back.Append(
            Engine::Tween::Move(gameObject(), home, length / _speed).SetEase(Engine::Ease::Linear))
        .AppendCallback([this] { MoveBackDone(); });
    // Replaced without a Kill, since MoveDownDone calls this from inside the callback of the dive
    // that the member still holds.
    sequence = back;
}

void EnemiesGoDown::MoveBackDone() {
    _moveBack = false;
    if (EnemiesBase* state = _state.Get()) state->_moving = false;
}

}  // namespace App
