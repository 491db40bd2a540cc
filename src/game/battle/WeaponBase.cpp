/*
 * Hands a weapon's object back to the pool on destroy and, as a separate call, spawns its death
 * effect where it stands.
 */
#include "game/battle/WeaponBase.h"

#include "engine/GameObject.h"
#include "game/battle/ObjectPoolExtention.h"

namespace App {

void WeaponBase::DestroyObject() {
    ObjectPoolExtention::Recycle(&gameObject());
}

void WeaponBase::ShowEffect() {
    if (_ef_PlayerDie.IsSet())
        ObjectPoolExtention::Spawn(_ef_PlayerDie, nullptr, transform().position().xy());
}

}  // namespace App
