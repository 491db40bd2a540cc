/*
 * Records the world rotation once and writes it back each LateUpdate, undoing turns inherited from
 * parents.
 */
#include "game/screens/device/FixRotate.h"

#include "engine/core/GameObject.h"

namespace App {

void FixRotate::Awake() {
    _rotation = transform().rotation();
}

void FixRotate::LateUpdate() {
    transform().SetRotation(_rotation);
}

}  // namespace App
