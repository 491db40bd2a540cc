#include "game/battle/bosses/BossBee.h"

#include "game/battle/bosses/BossPhases.h"
#include "game/battle/bosses/skills/BossBeeDropDown.h"
#include "game/battle/bosses/skills/BossBeeGun.h"
#include "game/battle/enemies/moves/EnemiesGoZicZac.h"
#include "game/progress/ManagerData.h"

namespace App {

void BossBee::Start() {
    EnemiesBase::Start();
    _maxHealth = _health;
    _state = this;
    _mgData = ManagerData::Instance();
}

void BossBee::Update() {
    const ManagerData* data = _mgData.Get();
    if (_moving || _skilling || !data || data->_gameState != GameState::Playing) return;
    const float p = BossPhases::Percent(_health, _maxHealth);
    // The lower limit is tested first because health under it is also under the other: a drop from
    // 80 % to 30 % goes straight to phase III.
    if (p < _percentPhaseIII) {
        PhaseIII();
    } else if (p < _percentPhaseII) {
        PhaseII();
    } else {
        PhaseI();
    }
}

void BossBee::PhaseIII() {
    if (_isChangePhaseIII) return;
    // Set before the increases below, which would otherwise pile up every frame.
    _isChangePhaseIII = true;
    if (BossBeeGun* gun = bossBeeGun.Get()) {
        BossPhases::EnableOnly(gun, {enemiesDropdown.Get()});
        gun->SetCountGun(_countGunPhaseIII);
        gun->_bulletSpeed += _increseSpeedBulletPhaseIII;
    }
    if (EnemiesGoZicZac* zigzag = enemiesGoZicZac.Get()) {
        zigzag->_speed += _increseSpeedBossPhaseIII;
        zigzag->UpdateMoveZicZac();  // the faster path at once, not after the current one
    }
}

void BossBee::PhaseII() {
    if (_isChangePhaseII) return;
    _isChangePhaseII = true;
    if (BossBeeGun* gun = bossBeeGun.Get()) {
        BossPhases::EnableOnly(gun, {enemiesDropdown.Get()});
        gun->SetCountGun(_countGunPhaseII);
    }
}

void BossBee::PhaseI() {
    BossBeeDropDown* dive = enemiesDropdown.Get();
    // Without the dive skill, the gun is left as it is.
    if (!dive) return;
    BossBeeGun* gun = bossBeeGun.Get();
    BossPhases::EnableOnly(dive, {gun});
    if (gun) gun->SetCountGun(0);
}

}  // namespace App
