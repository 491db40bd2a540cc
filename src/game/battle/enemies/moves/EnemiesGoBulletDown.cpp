/*
 * Chains a hop and a volley: Skill picks the landing point, MoveRandom tweens there with _moving
 * set, and the sequence's callback InstaniateBullet fires and then releases the enemy.
 */
#include "game/battle/enemies/moves/EnemiesGoBulletDown.h"

#include "engine/core/GameObject.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemyMoves.h"
#include "game/battle/enemies/skills/EnemyShot.h"

namespace App {

void EnemiesGoBulletDown::Start() {
    StartTimer();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
    _cornorBottom = EnemyMoves::BottomCorner();
}

void EnemiesGoBulletDown::EUpdate() {
    // Stops the timer for the whole hop, even if something else clears _moving meanwhile.
    if (_moveRandom) return;
    SkillBase::EUpdate();
}

void EnemiesGoBulletDown::OnDestroy() {
    // The sequence's callback captures this, so it must not outlive the component.
    sequence.Kill();
}

void EnemiesGoBulletDown::Skill() {
    SkillBase::Skill();
    _targetMovePosition = EnemyMoves::RandomPoint(_limitBottomLeft, _limitTopRight);
    _moveRandom = true;
    MoveRandom();
}

void EnemiesGoBulletDown::MoveRandom() {
    if (EnemiesBase* state = _state.Get()) state->_moving = true;
    sequence.Kill();
    sequence = Engine::Tween::Sequence(gameObject());
    // The duration follows the distance: 6 units at a _speed of 3 take 2 seconds, so near and far
    // hops have the same pace.
    const float length = Engine::Vec3::Distance(transform().position(), _targetMovePosition);
    sequence
        .Append(Engine::Tween::Move(gameObject(), _targetMovePosition, length / _speed)
                    .SetEase(Engine::Ease::Linear))
        .AppendCallback([this] { InstaniateBullet(); });
}

void EnemiesGoBulletDown::InstaniateBullet() {
    EnemyShot::Volley(_bulletPrefab, transform().position(), _targetBulletPositions, _bulletSpeed);
    if (EnemiesBase* state = _state.Get()) state->_moving = false;
    _moveRandom = false;
}

}  // namespace App
