/*
 * Keeps the enemy's collider and animator opposite to its shield. Skill() turns the body off and
 * raises the shield, whose break callback reaches NotProtected() and turns the body on again.
 * EUpdate() counts towards the next roll only between those two moments.
 */
#include "game/battle/enemies/skills/EnemiesShield.h"

#include "engine/anim/Animator.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace App {

void EnemiesShield::Start() {
    StartTimer();
    // A shield already assigned is kept; the template is only the fallback.
    if (_shield) return;
    Engine::GameObject* shield = Engine::Instantiate(kShieldTemplate, &gameObject());
    if (!shield) return;
    shield->transform().SetLocalPosition({});
    _shield = shield->GetComponent<Shield>();
}

bool EnemiesShield::ShieldUp() const {
    const Shield* shield = _shield.Get();
    return shield && shield->_hp > 0;
}

void EnemiesShield::EUpdate() {
    if (ShieldUp()) return;
    _timeCount += world().time().deltaTime;
    if (_timeCount > _cooldown) Roll();
}

void EnemiesShield::Skill() {
    Shield* shield = _shield.Get();
    // A roll cannot refill a shield that still has points.
    if (!shield || shield->_hp > 0) return;
    SetBody(false);
    // The shield stores the callback, so it captures a handle instead of this and does nothing if
    // the owner is gone.
    Engine::Handle<EnemiesShield> self(this);
    shield->ProtectTarget(_shieldHP, [self] {
        if (EnemiesShield* owner = self.Get()) owner->NotProtected();
    });
}

void EnemiesShield::NotProtected() {
    SetBody(true);
}

void EnemiesShield::SetBody(bool hittable) {
    if (auto* body = GetComponent<Engine::CircleCollider>()) body->SetEnabled(hittable);
    if (auto* animator = _animator.Get()) animator->SetBool("Shield", !hittable);
}

}  // namespace App
