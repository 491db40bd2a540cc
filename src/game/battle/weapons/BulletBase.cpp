/*
 * Ends the bullet with its effect, on touch or when DestroyThis is called.
 */
#include "game/battle/weapons/BulletBase.h"

namespace App {

void BulletBase::DestroyThis() {
    DestroyObject();
    ShowEffect();
}

void BulletBase::OnTriggerEnter(Engine::Collider& /*other*/) {
    ShowEffect();
    DestroyObject();
}

}  // namespace App
