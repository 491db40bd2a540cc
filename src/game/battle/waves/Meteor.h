#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "game/battle/level/IDamage.h"
#include "game/battle/level/IHealth.h"

namespace App {

// A pooled rock: it destroys the ship on contact and breaks (back to the pool, with the shared
// meteor effect) under a hit larger than its health. Its movement comes from the movers on its
// template. A meteor gives no score and no item, and its health is not restored when the pool
// hands it out again.
class Meteor : public Engine::Component, public IHealth, public IDamage {
public:
    int _health = 10;
    // Shared by every meteor, loaded once.
    static inline Engine::TemplateRef _dieEffect;

    void Start() override;
    void GotHit(int damageTaken) override;
    int GetDamage() override { return 1; }

    static constexpr const char* kDieEffect = "Prefabs/Effects/Meteor";

    static void Fields(Engine::FieldTable<Meteor>& f) { f.Field("_health", &Meteor::_health); }
};

}  // namespace App
