/*
 * Takes hits off a meteor's health and swaps the meteor for its effect when one exceeds what is
 * left.
 */
#include "game/battle/waves/Meteor.h"

#include "engine/core/GameObject.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void Meteor::Start() {
    if (!_dieEffect.IsSet()) _dieEffect = Engine::TemplateRef(kDieEffect);
}

void Meteor::GotHit(int damageTaken) {
    // A hit of 10 on 10 health leaves 0 and the meteor whole; a further hit of 1 breaks it.
    if (_health >= damageTaken) {
        _health -= damageTaken;
        return;
    }
    const Engine::Vec2 at = transform().position().xy();
    ObjectPoolExtention::Recycle(&gameObject());
    if (_dieEffect.IsSet()) ObjectPoolExtention::Spawn(_dieEffect, nullptr, at);
}

}  // namespace App
