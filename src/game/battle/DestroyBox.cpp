/*
 * Recycles the game object of any collider that enters, whatever it is.
 */
#include "game/battle/DestroyBox.h"

#include "engine/Physics.h"
#include "game/battle/ObjectPoolExtention.h"

namespace App {

void DestroyBox::OnTriggerEnter(Engine::Collider& other) {
    ObjectPoolExtention::Recycle(&other.gameObject());
}

}  // namespace App
