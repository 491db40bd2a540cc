/*
 * Spins an object through ECSUpdate: enabling adds it there, disabling removes it, and EUpdate
 * advances the angle.
 */
#include "game/battle/RotateBase.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "game/battle/ECSUpdate.h"

namespace App {

void RotateBase::Start() {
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
    // Scaled by frame time, so the spin does not depend on frame rate: speed 90 over 0.02 s adds
    // 1.8.
    t.SetLocalRotation(t.localRotation() + _rotateSpeed * world().time().deltaTime);
}

}  // namespace App
