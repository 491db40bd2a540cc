/*
 * Recycles the game object behind each entering collider, with no check of its kind.
 */
#include "game/battle/level/DestroyBox.h"

#include "engine/physics/Physics.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void DestroyBox::OnTriggerEnter(Engine::Collider& other) {
    ObjectPoolExtention::Recycle(&other.gameObject());
}

}  // namespace App
