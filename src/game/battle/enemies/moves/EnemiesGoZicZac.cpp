/*
 * Keeps one closed tween path running and draws a new one when it ends. On each tick EUpdate
 * pauses or resumes the path, depending on whether the enemy is free and the game is Playing. It
 * does not advance _timeCount, so the inherited roll never comes up.
 */
#include "game/battle/enemies/moves/EnemiesGoZicZac.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace App {

void EnemiesGoZicZac::Start() {
    StartTimer();
}

void EnemiesGoZicZac::OnDestroy() {
    _path.Kill();
}

void EnemiesGoZicZac::EUpdate() {
    if (!EnemyFree() || !Playing()) {
        MoveZicZacPause();
        return;
    }
    MoveZicZacPlay();
    if (!_isStart) {
        _isStart = true;
        _looping = true;
    }
    // The loop: the next path once the last one is done and the enemy is free.
    if (_looping && !_path.IsActive()) MoveZicZac();
}

void EnemiesGoZicZac::UpdateMoveZicZac() {
    _path.Kill();
    // Both flags are set so that EUpdate goes on looping after this path, even if no tick has come
    // yet.
    _looping = true;
    _isStart = true;
    MoveZicZac();
}

void EnemiesGoZicZac::MoveZicZac() {
    const Engine::Vec3 p0 = transform().position();
    auto height = [&](float jitter) { return Engine::Clamp(p0.y + jitter, kMinY, kMaxY); };
    auto jitter = [&] { return Engine::Random::Range(_differrent.x, _differrent.y); };
    // A _pointA of 3.7 is floored to 3 and gives 1, 2 or 3.
    const int a = Engine::Random::Range(1, static_cast<int>(std::floor(std::fabs(_pointA))) + 1);
    const float j1 = jitter();
    const float j2 = jitter();
    const int b = Engine::Random::Range(1, static_cast<int>(std::floor(std::fabs(_pointB))) + 1);
    const float j3 = jitter();
    _positionARanDom = {-static_cast<float>(a), height(j1)};
    _positionBRanDom = {static_cast<float>(b), height(j3)};
    // Ending on p0 keeps the zigzag from drifting from one path to the next.
    _moves = {
        Engine::Vec3(_positionARanDom), {p0.x, height(j2), 0}, Engine::Vec3(_positionBRanDom), p0};
    // Sideways distance only: turning points at -2 and 3 are 5 apart, and there and back at a
    // _speed of 5 takes 2 seconds.
    _timeMove = (_positionBRanDom.x - _positionARanDom.x) * 2 / _speed;
    _path.Kill();
    _path = Engine::Tween::Path(gameObject(), _moves, _timeMove).SetEase(Engine::Ease::Linear);
}

void EnemiesGoZicZac::MoveZicZacPlay() {
    _path.Play();
}

void EnemiesGoZicZac::MoveZicZacPause() {
    _path.Pause();
}

}  // namespace App
