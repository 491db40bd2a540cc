/*
 * Adds random variation to RotateBase, whose OnEnable must still run for the object to be ticked.
 */
#include "game/battle/weapons/GunRotate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"

namespace App {

void GunRotate::OnEnable() {
    RotateBase::OnEnable();
    Engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + static_cast<float>(Engine::Random::Range(0, 360)));
    // The stored speed itself is negated, so a second flip restores the first direction.
    if (Engine::Random::Range(0, 2) == 0) _rotateSpeed = -_rotateSpeed;
}

}  // namespace App
