/*
 * Adds a random turn to the current angle on each enable, and may flip the spin's sign, after
 * RotateBase has registered the object.
 */
#include "game/battle/GunRotate.h"

#include "engine/GameObject.h"
#include "engine/Random.h"

namespace App {

void GunRotate::OnEnable() {
    RotateBase::OnEnable();
    Engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + static_cast<float>(Engine::Random::Range(0, 360)));
    if (Engine::Random::Range(0, 2) == 0) _rotateSpeed = -_rotateSpeed;
}

}  // namespace App
