/*
 * Takes the enemy through a dive and back, with two flags as the phase: _moveDown while a tween
 * sequence runs, _moveBack while EUpdate steps it home frame by frame. The sequence ends in
 * MoveDownDone, which switches the phase, and InPosition closes it. The enemy's own _moving stays
 * set from MoveDown to InPosition, which stops this skill's timer for the whole trip.
 */
#include "game/battle/enemies/moves/EnemiesDropdown.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Tween.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemyMoves.h"

namespace App {

void EnemiesDropdown::Start() {
    StartTimer();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
    _cornorBottom = EnemyMoves::BottomCorner();
}

float EnemiesDropdown::TimerAfterRoll() const {
    // A boss with a cooldown of 5 restarts between 0 and 4, so at normal speed its next roll is 1
    // to 5 seconds away.
    return gameObject().CompareTag("Boss") ? Engine::Random::Range(0.0f, _cooldown - 1) : 0.0f;
}

void EnemiesDropdown::EUpdate() {
    if (!_moveDown && !_moveBack && EnemyFree() && Playing()) {
        _timeCount += world().time().deltaTime * RunTimeScale();
        if (_timeCount > _cooldown) Roll();
    }
    // Kept outside the check above: _moving is set during the whole return, so EnemyFree() would
    // block it for good.
    if (_moveBack) MoveBack();
}

void EnemiesDropdown::SkillAble() {
    if (!_isWarning) {
        SkillBase::SkillAble();
        return;
    }
    EnemiesBase* state = _state.Get();
    if (!state) {
        _state = GetComponent<EnemiesBase>();
        return;
    }
    if (state->_moving || !Playing()) return;
    if (auto* effect = ManagerEffect::Instance()) effect->ShowWarning();
    // Dies with the enemy: a warned enemy shot down meanwhile does not dive.
    Invoke("StartAnimation", kWarningDelay, [this] { StartAnimation(); });
}

void EnemiesDropdown::Skill() {
    SkillBase::Skill();
    // The marker has to be placed before LeaveGroup, while parent() is still the group that will
    // carry it along.
    Illusion();
    _moveDown = true;
    EnemyMoves::LeaveGroup(gameObject());
    MoveDown();
}

void EnemiesDropdown::Illusion() {
    Engine::GameObject* marker = EnemyMoves::Marker(_illusion, gameObject().parent(), world());
    marker->transform().SetPosition(transform().position());
}

void EnemiesDropdown::MoveDown() {
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    Engine::GameObject& self = gameObject();
    const Engine::Vec3 start = transform().position();
    const float x0 = start.x;
    float y = start.y;
    Engine::Vec2 prev{0, 0};
    Engine::Sequence dive = Engine::Tween::Sequence(self);
    for (Engine::Vec2 way : _ways) {
        float dy = way.y;
        y += dy;
        // The clamp is applied to the x reached from x0, then turned back into an offset. If
        // kLimitX were 3, a start at x 2 with way.x 4 would give 1.
        float fx = Engine::Clamp(x0 + way.x, -EnemyMoves::kLimitX, EnemyMoves::kLimitX) - x0;
        const bool last = y < _cornorBottom.y;
        if (last) {
            // The step that would cross the bottom edge stops on it.
            const float k = 1 - (_cornorBottom.y - y) / std::fabs(dy);
            // From y -3 with dy -4 and the edge at -5, y is now -7 and k is 1 - 2/4 = 0.5, so the
            // step ends at -5. Scaling fx by the same k keeps the direction; later entries of
            // _ways are not used.
            dy *= k;
            fx *= k;
        }
        const Engine::Vec2 step{fx, dy};
        dive.Append(Engine::Tween::MoveBy(self, step, (step - prev).Length() / _speed)
                        .SetEase(Engine::Ease::Linear));
        prev = step;
        if (last) break;
    }
    dive.AppendCallback([this] { MoveDownDone(); });
}

void EnemiesDropdown::MoveDownDone() {
    if (_isNotMoveBack) {
        world().Destroy(&gameObject());
        return;
    }
    _moveDown = false;
    _moveBack = true;
    // Puts engine time back to normal speed, whatever scale was set when the skill fired.
    world().time().timeScale = 1;
}

void EnemiesDropdown::MoveBack() {
    Engine::GameObject* marker = _illusion.Get();
    if (!marker) {
        // The marker went with its group: there is no slot to go back to.
        InPosition();
        return;
    }
    // Read again each frame, because the marker moves with its group.
    _targetPosition = marker->transform().position();
    if (Engine::Vec3::Distance(transform().position(), _targetPosition) < EnemyMoves::kArrived) {
        InPosition();
    } else {
        MoveObject();
    }
}

void EnemiesDropdown::MoveObject() {
    // The transform rather than the body: a body's move lands only at the next physics step, and
    // frames without one would lose part of the way back.
    EnemyMoves::MoveTowards(gameObject(), _targetPosition, _speed * world().time().deltaTime);
}

void EnemiesDropdown::InPosition() {
    _moveBack = false;
    if (EnemiesBase* state = _state.Get()) state->_moving = false;
    // The parent comes from the marker, so the enemy rejoins the group that holds its slot.
    // Without a marker the flags are still released and rolls can resume.
    if (Engine::GameObject* marker = _illusion.Get()) gameObject().SetParent(marker->parent());
}

}  // namespace App
