#pragma once

#include <functional>

#include "engine/content/Fields.h"
#include "game/battle/level/IHealth.h"
#include "game/battle/weapons/WeaponBase.h"

namespace App {

// An enemy's shield: a child object with its own collider on the enemies' layer that soaks up
// the player's shots while its points last, then breaks with the weapon effect and tells its
// owner.
class Shield : public WeaponBase, public IHealth {
public:
    int _hp = 0;
    std::function<void()> _notProtected;

    // Raises the shield with `shieldHP` points; `notProtected` runs when it breaks.
    void ProtectTarget(int shieldHP, std::function<void()> notProtected);
    void GotHit(int damageTaken) override;

    static void Fields(Engine::FieldTable<Shield>& f) { f.Base<WeaponBase>(); }
};

}  // namespace App
