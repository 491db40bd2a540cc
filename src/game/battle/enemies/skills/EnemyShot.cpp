/*
 * Turns a shooter's settings into pooled bullets. Volley() and SpacedBurst() both go through
 * Straight(), which takes a bullet from the pool, turns it and fills in its flight data, while
 * Homing() does the same for following bullets without turning them. A missing template or a
 * failed spawn yields null, and only bullets that were really spawned are traced.
 */
#include "game/battle/enemies/skills/EnemyShot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/weapons/BulletFollow.h"
#include "game/battle/weapons/BulletNormal.h"

namespace App {

namespace {
// Headless runs show what enemies fired.
void Traced(const Engine::TemplateRef& prefab) {
    Engine::Trace::Write("battle", "EnemyShot", {{"template", prefab.path()}});
}
}  // namespace

Engine::GameObject* EnemyShot::Straight(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                                        Engine::Vec2 offset, float speed) {
    if (!prefab.IsSet()) return nullptr;
    Engine::GameObject* bullet = ObjectPoolExtention::Spawn(prefab, nullptr, start.xy());
    if (!bullet) return nullptr;
    Traced(prefab);
    bullet->transform().SetUp(offset);
    if (auto* normal = bullet->GetComponent<BulletNormal>()) {
        // The offset is relative to the start: from (1, 4) an offset of (0, -12) gives the end
        // point (1, -8).
        normal->_endPosition = {start.x + offset.x, start.y + offset.y, 0};
        normal->_speed = speed;
    }
    return bullet;
}

void EnemyShot::Volley(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                       const std::vector<Engine::Vec2>& offsets, float speed) {
    for (Engine::Vec2 offset : offsets)
        Straight(prefab, start, offset, speed);
}

// The template and the offsets are taken by value because the coroutine outlives the call that
// starts it, and references could dangle across its waits.
Engine::Routine EnemyShot::SpacedBurst(Engine::Handle<Engine::GameObject> shooter,
                                       Engine::TemplateRef prefab,
                                       std::vector<Engine::Vec2> offsets, float speed, int rounds,
                                       float fireRate, float lead) {
    if (lead > 0) co_await Engine::WaitForSeconds{lead};
    const Engine::GameObject* from = shooter.Get();
    // The shooter may have been destroyed during the lead time.
    if (!from) co_return;
    // Read once, so later bullets do not follow a moving shooter.
    const Engine::Vec3 start = from->transform().position();
    for (int i = 0; i < rounds; ++i) {
        for (Engine::Vec2 offset : offsets) {
            Straight(prefab, start, offset, speed);
            // The wait runs on across rounds with no extra pause between them: 2 rounds of 3
            // offsets at 0.1 take 0.6 seconds, the wait after the last bullet included.
            co_await Engine::WaitForSeconds{fireRate};
        }
    }
}

Engine::GameObject* EnemyShot::Homing(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                                      float speed, float timeFollow, float timeLife) {
    if (!prefab.IsSet()) return nullptr;
    Engine::GameObject* bullet = ObjectPoolExtention::Spawn(prefab, nullptr, start.xy());
    if (!bullet) return nullptr;
    Traced(prefab);
    // Written on each shot, since a reused bullet may still hold the values of its previous one.
    if (auto* follow = bullet->GetComponent<BulletFollow>()) {
        follow->_speed = speed;
        follow->_timeFollow = timeFollow;
        follow->_timeLife = timeLife;
    }
    return bullet;
}

}  // namespace App
