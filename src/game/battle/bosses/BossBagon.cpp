/*
 * Picks the boss's active skill from its health percentage every frame. The volley branch
 * re-applies its choice each time, while the two later branches are guarded by flags.
 */
#include "game/battle/bosses/BossBagon.h"

#include "game/battle/bosses/BossPhases.h"
#include "game/battle/bosses/skills/BossBagonSpawn.h"
#include "game/battle/enemies/skills/EnemiesBulletFollowPlayer.h"
#include "game/battle/enemies/skills/EnemiesManyBullet.h"

namespace App {

void BossBagon::Start() {
    EnemiesBase::Start();
    // Phase percentages are measured against the health left after the base Start.
    _maxHealth = _health;
}

void BossBagon::Update() {
    // In every game state: the switches only pick which skill may roll.
    const float p = BossPhases::Percent(_health, _maxHealth);
    Engine::Component* on = nullptr;
    if (p >= kPhaseII) {
        on = _enemiesManyBullet.Get();
    } else if (p >= kPhaseIII) {
        if (_isChangePhaseII) return;
        _isChangePhaseII = true;
        on = _bossBagonSpawn.Get();
    } else {
        if (_isChangePhaseIII) return;
        _isChangePhaseIII = true;
        on = _enemiesBulletFollowPlayer.Get();
    }
    // With the handle unset, the skills stay as they were.
    if (!on) return;
    BossPhases::EnableOnly(
        on, {_enemiesManyBullet.Get(), _bossBagonSpawn.Get(), _enemiesBulletFollowPlayer.Get()});
}

}  // namespace App
