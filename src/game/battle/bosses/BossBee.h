#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/battle/bosses/skills/BossBeeDropDown.h"
#include "game/battle/bosses/skills/BossBeeGun.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/moves/EnemiesGoZicZac.h"

namespace App {

class ManagerData;

// The bee boss and its three phases, decided by its health while it is free and the game is
// Playing: in phase I it dives at the ship (guns off); below `_percentPhaseII` it stops diving
// and fires from `_countGunPhaseII` guns; below `_percentPhaseIII` from `_countGunPhaseIII`
// guns, its bullets faster and its zigzag faster, both raised once. It never goes back a phase.
class BossBee : public EnemiesBase {
public:
    Engine::Handle<BossBeeDropDown> enemiesDropdown;
    Engine::Handle<BossBeeGun> bossBeeGun;
    Engine::Handle<EnemiesGoZicZac> enemiesGoZicZac;
    float _percentPhaseII = 70;   // health percent
    float _percentPhaseIII = 35;  // health percent
    float _increseSpeedBossPhaseIII = 2;
    float _increseSpeedBulletPhaseIII = 2;
    int _countGunPhaseII = 0;
    int _countGunPhaseIII = 0;

    // Run state.
    float _maxHealth = 0;
    bool _isChangePhaseII = false;
    bool _isChangePhaseIII = false;
    Engine::Handle<EnemiesBase> _state;  // itself
    Engine::Handle<ManagerData> _mgData;

    void Start() override;
    void Update() override;

    static void Fields(Engine::FieldTable<BossBee>& f) {
        f.Base<EnemiesBase>()
            .Field("enemiesDropdown", &BossBee::enemiesDropdown)
            .Field("bossBeeGun", &BossBee::bossBeeGun)
            .Field("enemiesGoZicZac", &BossBee::enemiesGoZicZac)
            .Field("_percentPhaseII", &BossBee::_percentPhaseII)
            .Field("_percentPhaseIII", &BossBee::_percentPhaseIII)
            .Field("_increseSpeedBossPhaseIII", &BossBee::_increseSpeedBossPhaseIII)
            .Field("_increseSpeedBulletPhaseIII", &BossBee::_increseSpeedBulletPhaseIII)
            .Field("_countGunPhaseII", &BossBee::_countGunPhaseII)
            .Field("_countGunPhaseIII", &BossBee::_countGunPhaseIII);
    }

private:
    void PhaseIII();
    void PhaseII();
    void PhaseI();
};

}  // namespace App
