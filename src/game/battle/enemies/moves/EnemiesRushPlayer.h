#pragma once

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/SkillBase.h"

namespace App {

// A rush at the point where the ship is when it starts (it does not follow the ship afterwards),
// then back to the slot of its first rush. Nothing happens while there is no ship.
class EnemiesRushPlayer : public SkillBase {
public:
    float _speed = 1;
    bool _moveDown = false;
    bool _moveBack = false;
    Engine::Vec3 _targetPosition;
    Engine::Handle<Engine::GameObject> _illusion;

    void EUpdate() override;
    void Skill() override;

    virtual void MoveBack();
    virtual void MoveDown();
    virtual void MoveDownDone();
    virtual void MoveObject();
    virtual void Illusion();

    static void Fields(Engine::FieldTable<EnemiesRushPlayer>& f) {
        f.Base<SkillBase>().Field("_speed", &EnemiesRushPlayer::_speed);
    }
};

}  // namespace App
