#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// The scripted dive: the enemy leaves its group, leaving an "illusion" marker on its slot, runs
// the relative steps of `_ways` (never past the view's bottom edge, never sideways past the
// playfield as seen from where the dive began), then flies back to the marker, wherever the group
// has carried it meanwhile, and rejoins the group. With `_isWarning` the warning screen shows and
// the dive starts 2 s later; with `_isNotMoveBack` the enemy is destroyed at the end of the dive.
//
// No roll while diving or returning. A boss's timer restarts at a random point of its cooldown.
class EnemiesDropdown : public SkillBase {
public:
    float _speed = 1;
    std::vector<Engine::Vec2> _ways;
    bool _isWarning = false;
    bool _isNotMoveBack = false;
    bool _moveDown = false;
    bool _moveBack = false;
    Engine::Vec3 _targetPosition;
    Engine::Handle<Engine::GameObject> _illusion;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;
    Engine::Vec3 _cornorBottom;

    void Start() override;
    void EUpdate() override;
    void SkillAble() override;
    void Skill() override;

    virtual void MoveBack();
    virtual void InPosition();
    virtual void MoveDown();
    virtual void MoveDownDone();
    virtual void MoveObject();
    virtual void Illusion();

    static constexpr float kWarningDelay = 2;

    static void Fields(Engine::FieldTable<EnemiesDropdown>& f) {
        DiveFields(f);
        f.Field("_ways", &EnemiesDropdown::_ways);
    }

protected:
    // The fields every dive shares (the random dive has no `_ways`).
    template <class T>
    static void DiveFields(Engine::FieldTable<T>& f) {
        f.template Base<SkillBase>()
            .Field("_speed", &T::_speed)
            .Field("_isWarning", &T::_isWarning)
            .Field("_isNotMoveBack", &T::_isNotMoveBack);
    }
    // A boss's timer restarts at a random point of its cooldown.
    float TimerAfterRoll() const override;
};

}  // namespace App
