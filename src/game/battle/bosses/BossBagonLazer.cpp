/*
 * Runs three health phases by re-selecting one skill each frame, and steers the boss only in the
 * last. Aim reads the laser's own timer to decide when to turn and when to hold still, so the beam
 * phase needs both the laser and a tagged ship.
 */
#include "game/battle/bosses/BossBagonLazer.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/bosses/BossPhases.h"
#include "game/battle/enemies/skills/EnemiesLaser.h"
#include "game/battle/enemies/skills/EnemiesManyBullet.h"
#include "game/battle/enemies/skills/EnemiesSpawn.h"

namespace App {

void BossBagonLazer::Start() {
    EnemiesBase::Start();
    _maxHealth = _health;
    pauseTime = 0;
    // A handle set in content wins; only an empty one is filled from this object.
    if (!enemiesSpawn) enemiesSpawn = GetComponent<EnemiesSpawn>();
    if (!enemiesManyBullet) enemiesManyBullet = GetComponent<EnemiesManyBullet>();
    if (!enemiesLaser) enemiesLaser = GetComponent<EnemiesLaser>();
}

void BossBagonLazer::EnableOnly(Engine::Component* on) {
    BossPhases::EnableOnly(on, {enemiesSpawn.Get(), enemiesManyBullet.Get(), enemiesLaser.Get()});
}

void BossBagonLazer::Update() {
    const float p = BossPhases::Percent(_health, _maxHealth);
    if (p >= kPhaseII) {
        if (enemiesManyBullet) EnableOnly(enemiesManyBullet.Get());
    } else if (p >= kPhaseIII) {
        if (enemiesSpawn) EnableOnly(enemiesSpawn.Get());
    } else {
        const Engine::GameObject* ship = world().FindWithTag(kShipTag);
        // Without a ship or a laser nothing is switched, so the earlier skill stays on.
        if (ship && enemiesLaser) {
            EnableOnly(enemiesLaser.Get());
            Aim(*ship);
        }
    }
}

void BossBagonLazer::Aim(const Engine::GameObject& ship) {
    pauseTime -= world().time().deltaTime;
    const EnemiesLaser& beams = *enemiesLaser;
    // With a cooldown of 5, the hold is refreshed to 4 s on every frame from count 4.5 on; it runs
    // out only after the count has dropped back.
    if (beams._timeCount >= beams._cooldown - kBeforeBeam) {
        pauseTime = kHoldAim;
    } else if (pauseTime <= 0) {
        // Up away from the ship: the beams, along the boss's down axis, point at it.
        const Engine::Vec3 away = transform().position() - ship.transform().position();
        transform().SetUp(away.xy());
    }
}

}  // namespace App
