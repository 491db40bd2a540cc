/*
 * Flies a pooled bullet between two points and spends it on contact. It is registered with
 * ECSUpdate while enabled; SetData fixes the path and start time, EUpdate derives the position
 * from them, and OnTriggerEnter deals the damage and recycles it.
 */
#include "game/battle/weapons/BulletBehavior.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/battle/level/IHealth.h"

namespace App {

void BulletBehavior::OnEnable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
}

void BulletBehavior::OnDisable() {
    // Cleared here so that the bullet can do damage again when the pool reuses it.
    _isGotHit = false;
    if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
}

void BulletBehavior::SetData(Engine::Vec3 start, Engine::Vec3 end, int damage) {
    _startPosition = start;
    _endPosition = end;
    _damage = damage;
    _startTime = static_cast<float>(world().time().time);
    _distance = Engine::Vec3::Distance(start, end);
}

// Position comes from elapsed time, not from summed steps. At speed 15 over a distance of 30, t is
// 0.5 after one second and stays at 1 from two seconds on.
void BulletBehavior::EUpdate() {
    // A path of no length is already at its end.
    const float t = _distance > 0
                        ? Engine::Clamp01((static_cast<float>(world().time().time) - _startTime) *
                                          _speed / _distance)
                        : 1.0f;
    transform().SetPosition(Engine::Vec3::Lerp(_startPosition, _endPosition, t));
}

void BulletBehavior::OnTriggerEnter(Engine::Collider& other) {
    if (auto* health = other.gameObject().GetComponent<IHealth>()) {
        // Already spent on another target in this step: it is on its way back to the pool.
        if (_isGotHit) return;
        _isGotHit = true;
        health->GotHit(_damage);
        if (_destroyEffect.IsSet())
            ObjectPoolExtention::Spawn(_destroyEffect, nullptr, transform().position().xy());
    }
    // Also reached on touching something without health, which ends the bullet with no damage or
    // effect.
    ObjectPoolExtention::Recycle(&gameObject());
}

}  // namespace App
