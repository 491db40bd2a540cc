#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace App {

// Base of what enemies fire: removal goes back to the pool, with an optional effect.
class WeaponBase : public Engine::Component {
public:
    // Authored as "_EF_PlayerDie"; a leading underscore and capital is reserved.
    Engine::TemplateRef _ef_PlayerDie;

    virtual void DestroyObject();
    virtual void ShowEffect();

    static void Fields(Engine::FieldTable<WeaponBase>& f) {
        f.Field("_EF_PlayerDie", &WeaponBase::_ef_PlayerDie);
    }
};

}  // namespace App
