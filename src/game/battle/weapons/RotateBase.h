#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "game/battle/level/IUpdate.h"

namespace App {

// Spins its object about z at `_rotateSpeed` degrees per second (slow motion does not touch
// it), or at a speed drawn from [`_randRotateMin`, `_randRotateMax`] when `_randomRotate`.
class RotateBase : public Engine::Component, public IUpdate {
public:
    float _rotateSpeed = 10;
    bool _randomRotate = false;
    float _randRotateMin = 0;
    float _randRotateMax = 0;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void EUpdate() override;

    static void Fields(Engine::FieldTable<RotateBase>& f) {
        f.Field("_rotateSpeed", &RotateBase::_rotateSpeed)
            .Field("_randomRotate", &RotateBase::_randomRotate)
            .Field("_randRotateMin", &RotateBase::_randRotateMin)
            .Field("_randRotateMax", &RotateBase::_randRotateMax);
    }
};

}  // namespace App
