#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/skills/EnemiesLaser.h"
#include "game/battle/enemies/skills/EnemiesManyBullet.h"
#include "game/battle/enemies/skills/EnemiesSpawn.h"

namespace App {

// The beam boss: volleys down to 70 % of its health, spawns minions down to 50 %, then fires
// its beams at the ship (the ship must carry the tag "Character"). In the beam phase it turns
// to face the ship, stops turning half a second before each beam roll and holds its aim for
// `kHoldAim` seconds after it. The switches are made again every frame.
class BossBagonLazer : public EnemiesBase {
public:
    Engine::Handle<EnemiesSpawn> enemiesSpawn;
    Engine::Handle<EnemiesManyBullet> enemiesManyBullet;
    Engine::Handle<EnemiesLaser> enemiesLaser;

    // Run state.
    float _maxHealth = 0;
    float pauseTime = 0;  // seconds the aim is still held

    void Start() override;
    void Update() override;

    static constexpr float kPhaseII = 70;
    static constexpr float kPhaseIII = 50;
    static constexpr float kHoldAim = 4;
    static constexpr float kBeforeBeam = 0.5f;
    static constexpr const char* kShipTag = "Character";

    static void Fields(Engine::FieldTable<BossBagonLazer>& f) {
        f.Base<EnemiesBase>()
            .Field("enemiesSpawn", &BossBagonLazer::enemiesSpawn)
            .Field("enemiesManyBullet", &BossBagonLazer::enemiesManyBullet)
            .Field("enemiesLaser", &BossBagonLazer::enemiesLaser);
    }

private:
    void Aim(const Engine::GameObject& ship);
    void EnableOnly(Engine::Component* on);
};

}  // namespace App
