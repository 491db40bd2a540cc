/*
 * Hands the object back to the pool and, separately, spawns the effect where it stands; neither
 * method calls the other.
 */
#include "game/battle/weapons/WeaponBase.h"

#include "engine/core/GameObject.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void WeaponBase::DestroyObject() {
    ObjectPoolExtention::Recycle(&gameObject());
}

void WeaponBase::ShowEffect() {
    if (_ef_PlayerDie.IsSet())
        ObjectPoolExtention::Spawn(_ef_PlayerDie, nullptr, transform().position().xy());
}

}  // namespace App
