#pragma once

#include "game/battle/level/IDamage.h"
#include "game/battle/level/IDestroy.h"
#include "game/battle/weapons/WeaponBase.h"

namespace App {

// An enemy bullet: destroys the ship on contact and goes away on touching anything its layer
// meets (the ship, its shield, a clearing box).
class BulletBase : public WeaponBase, public IDamage, public IDestroy {
public:
    int GetDamage() override { return 1; }
    void DestroyThis() override;
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace App
