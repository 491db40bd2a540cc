#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/battle/bosses/skills/BossBagonSpawn.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/skills/EnemiesBulletFollowPlayer.h"
#include "game/battle/enemies/skills/EnemiesManyBullet.h"

namespace App {

// The hatching boss: volleys down to 70 % of its health, then hatches minions, then below 50 %
// fires homing bullets. Each switch leaves only its own skill on; the later two happen once, so
// a hit that takes it from above 70 % to below 50 % skips the hatching for good.
class BossBagon : public EnemiesBase {
public:
    Engine::Handle<BossBagonSpawn> _bossBagonSpawn;
    Engine::Handle<EnemiesManyBullet> _enemiesManyBullet;
    Engine::Handle<EnemiesBulletFollowPlayer> _enemiesBulletFollowPlayer;

    // Run state.
    float _maxHealth = 0;
    bool _isChangePhaseII = false;
    bool _isChangePhaseIII = false;

    void Start() override;
    void Update() override;

    static constexpr float kPhaseII = 70;
    static constexpr float kPhaseIII = 50;

    static void Fields(Engine::FieldTable<BossBagon>& f) {
        f.Base<EnemiesBase>()
            .Field("_bossBagonSpawn", &BossBagon::_bossBagonSpawn)
            .Field("_enemiesManyBullet", &BossBagon::_enemiesManyBullet)
            .Field("_enemiesBulletFollowPlayer", &BossBagon::_enemiesBulletFollowPlayer);
    }
};

}  // namespace App
