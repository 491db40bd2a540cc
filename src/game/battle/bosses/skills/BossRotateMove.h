#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "game/battle/bosses/skills/RotateMoveState.h"
#include "game/battle/enemies/SkillBaseRetention.h"

namespace App {

// A free roam: the boss leaves its place and bounces about the whole view at `_speed` (slowed
// by slow motion) for `_duration` seconds, then flies back to where it was. It is held while the
// skill's animation steps last.
class BossRotateMove : public SkillBaseRetention {
public:
    float _speed = 7;
    float _duration = 5;

    // Run state.
    Engine::Vec3 _direction;
    Engine::Vec3 _leftBottom;  // the view's corners
    Engine::Vec3 _rightTop;
    RotateMoveState _moveState = RotateMoveState::Unknown;
    Engine::Vec3 _oldPosition;

    void Start() override;
    void EUpdate() override;
    void Skill() override;
    void MoveBack();
    Engine::Vec3 GetNextPosition();

    static constexpr float kHome = 0.5f;  // this close to its place it stops

    static void Fields(Engine::FieldTable<BossRotateMove>& f) {
        f.Base<SkillBase>()
            .Field("_speed", &BossRotateMove::_speed)
            .Field("_duration", &BossRotateMove::_duration);
    }
};

}  // namespace App
