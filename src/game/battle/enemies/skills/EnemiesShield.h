#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/battle/enemies/SkillBase.h"
#include "game/battle/enemies/skills/Shield.h"

namespace App {

// Raises a shield of `_shieldHP` points around the enemy: while it is up the body's circle
// collider is off, so shots hit the shield only. The roll for the next shield runs only while
// the shield is down, in plain frame time and in every game state (the roll itself still fires
// only while the game is Playing).
class EnemiesShield : public SkillBase {
public:
    Engine::Handle<Shield> _shield;
    int _shieldHP = 2000;

    void Start() override;
    void EUpdate() override;
    void Skill() override;
    void NotProtected();

    static constexpr const char* kShieldTemplate = "Prefabs/Enemies/BigBoy/shield";

    static void Fields(Engine::FieldTable<EnemiesShield>& f) {
        f.Base<SkillBase>()
            .Field("_shield", &EnemiesShield::_shield)
            .Field("_shieldHP", &EnemiesShield::_shieldHP);
    }

private:
    bool ShieldUp() const;
    void SetBody(bool hittable);
};

}  // namespace App
