#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// An endless zigzag across the screen: from where it is, out to a random x on the left
// (within `_pointA`), back through its own column, out to a random x on the right (within
// `_pointB`) and home, each turning point jittered in height by `_differrent` and kept between
// y 2 and 6; then the next one. No roll. The zigzag freezes while the game is not Playing or the
// enemy is held by another of its moves or skills, and goes on from where it stopped.
class EnemiesGoZicZac : public SkillBase {
public:
    float _speed = 1;
    float _pointA = 3;
    float _pointB = 3;
    Engine::Vec2 _differrent;
    bool _isStart = false;
    std::vector<Engine::Vec3> _moves;
    float _timeMove = 0;
    Engine::Vec2 _positionARanDom;
    Engine::Vec2 _positionBRanDom;

    void Start() override;
    void EUpdate() override;
    void OnDestroy() override;

    // Stops the running path and starts a new one, so a changed `_speed` applies at once.
    void UpdateMoveZicZac();
    // One path, without the loop.
    void MoveZicZac();
    void MoveZicZacPlay();
    void MoveZicZacPause();
    float GetTimeMove() const { return _timeMove; }

    static constexpr float kMinY = 2;
    static constexpr float kMaxY = 6;

    static void Fields(Engine::FieldTable<EnemiesGoZicZac>& f) {
        f.Base<SkillBase>()
            .Field("_speed", &EnemiesGoZicZac::_speed)
            .Field("_pointA", &EnemiesGoZicZac::_pointA)
            .Field("_pointB", &EnemiesGoZicZac::_pointB)
            .Field("_differrent", &EnemiesGoZicZac::_differrent);
    }

private:
    // Only this pattern's own path is paused: pausing every tween of the enemy would also
    // freeze the dive or hop that holds it, which then could never end.
    Engine::Tween _path;
    bool _looping = false;
};

}  // namespace App
