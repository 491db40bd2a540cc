#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// A hop to a random point of the rectangle, then (with `_isDropDown`) a dive along `_ways` from
// there and a tweened return to where the dive began. The marker of this pattern is a fixed world
// point (it has no parent). No roll while hopping, diving or returning.
class EnemiesGoDown : public SkillBase {
public:
    bool _isDropDown = true;
    float _speed = 1;
    std::vector<Engine::Vec2> _ways;
    Engine::Vec2 _limitTopRight;
    Engine::Vec2 _limitBottomLeft;
    bool _moveRandom = false;
    bool _moveDown = false;
    bool _moveBack = false;
    Engine::Handle<Engine::GameObject> _illusion;
    Engine::Vec3 _targetPosition;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;
    Engine::Vec3 _cornorBottom;
    Engine::Sequence sequence;

    void Start() override;
    void EUpdate() override;
    void Skill() override;
    void OnDestroy() override;

    virtual void MoveRandom();
    virtual void Illusion();
    virtual void MoveDown();
    virtual void MoveDownDone();
    virtual void MoveBack();
    virtual void MoveBackDone();
    void CheckDropDown();
    // A dive at once, without the hop.
    void SkillDropDown();

    static void Fields(Engine::FieldTable<EnemiesGoDown>& f) {
        f.Base<SkillBase>()
            .Field("_isDropDown", &EnemiesGoDown::_isDropDown)
            .Field("_speed", &EnemiesGoDown::_speed)
            .Field("_ways", &EnemiesGoDown::_ways)
            .Field("_limitTopRight", &EnemiesGoDown::_limitTopRight)
            .Field("_limitBottomLeft", &EnemiesGoDown::_limitBottomLeft);
    }

private:
    void Restart();  // a new sequence in place of the running one
};

}  // namespace App
