#include "game/battle/bosses/skills/BossRotateMove.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/battle/enemies/moves/EnemyMoves.h"

namespace App {

void BossRotateMove::Start() {
    StartTimer();
    _leftBottom = EnemyMoves::BottomCorner();
    _rightTop = EnemyMoves::TopCorner();
    _direction = {Engine::Random::Range(0.1f, 0.99f), -1, 0};
}

void BossRotateMove::Skill() {
    SkillBaseRetention::Skill();
    _oldPosition = transform().position();
    const float x = Engine::Random::Range(0.1f, 1.0f);
    const float y = Engine::Random::Range(0.1f, 1.0f);
    _direction = {x, y, 0};
    _moveState = RotateMoveState::MoveAround;
    Invoke("MoveBack", _duration, [this] { MoveBack(); });
}

void BossRotateMove::MoveBack() {
    _moveState = RotateMoveState::MoveBack;
}

Engine::Vec3 BossRotateMove::GetNextPosition() {
    return EnemyMoves::Bounce(transform().position(), _direction, world().time().deltaTime * _speed,
                              _leftBottom, _rightTop);
}

void BossRotateMove::EUpdate() {
    SkillBase::EUpdate();
    const float step = _speed * world().time().deltaTime * RunTimeScale();
    if (_moveState == RotateMoveState::MoveAround) {
        EnemyMoves::MoveTowards(gameObject(), GetNextPosition(), step);
    } else if (_moveState == RotateMoveState::MoveBack) {
        // The transform rather than a physics body, as for the roam: a body's move lands only at
        // the next physics step, and frames without one would lose part of the way.
        EnemyMoves::MoveTowards(gameObject(), _oldPosition, step);
        if (Engine::Vec3::Distance(transform().position(), _oldPosition) < kHome)
            _moveState = RotateMoveState::Unknown;
    }
}

}  // namespace App
