/*
 * Turns an object a little on each ECSUpdate tick, registering on enable and leaving on disable.
 */
#include "game/battle/weapons/RotateBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/battle/level/ECSUpdate.h"

namespace App {

void RotateBase::Start() {
    // The drawn speed overwrites the authored one.
    if (_randomRotate) _rotateSpeed = Engine::Random::Range(_randRotateMin, _randRotateMax);
}

void RotateBase::OnEnable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
}

void RotateBase::OnDisable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
}

void RotateBase::EUpdate() {
    Engine::Transform& t = transform();
    // At 10 degrees per second, a 0.02 s frame adds 0.2 degrees.
    t.SetLocalRotation(t.localRotation() + _rotateSpeed * world().time().deltaTime);
}

}  // namespace App
