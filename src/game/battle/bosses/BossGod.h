#pragma once

#include "engine/content/Fields.h"
#include "game/battle/enemies/EnemiesBase.h"

namespace App {

// The god boss: its aimed bursts (BossGodBullet) fire purple bullets until it falls below 30 %
// of its health; then, once, it turns green: green bullets, an effect, and its named animation
// and animator at twice the speed. Its look needs a named-animation player with a "green" skin.
class BossGod : public EnemiesBase {
public:
    Engine::TemplateRef _bulletGreen;
    Engine::TemplateRef _bulletPurple;
    Engine::TemplateRef _changeTypeEffect;  // spawned where it changes

    // Run state.
    bool _changed = false;

    void Start() override;
    void Update() override;

    static constexpr float kChangeAt = 0.3f;  // fraction of the health at start
    static constexpr float kChangedSpeed = 2;
    static constexpr const char* kChangedSkin = "green";

    static void Fields(Engine::FieldTable<BossGod>& f) {
        f.Base<EnemiesBase>()
            .Field("_bulletGreen", &BossGod::_bulletGreen)
            .Field("_bulletPurple", &BossGod::_bulletPurple)
            .Field("_changeTypeEffect", &BossGod::_changeTypeEffect);
    }

private:
    void ChangeType();
};

}  // namespace App
