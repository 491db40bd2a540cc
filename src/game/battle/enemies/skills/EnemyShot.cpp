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

Engine::GameObject* EnemyShot::Homing(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                                      float speed, float timeFollow, float timeLife) {
    if (!prefab.IsSet()) return nullptr;
    Engine::GameObject* bullet = ObjectPoolExtention::Spawn(prefab, nullptr, start.xy());
    if (!bullet) return nullptr;
    Traced(prefab);
    if (auto* follow = bullet->GetComponent<BulletFollow>()) {
        follow->_speed = speed;
        follow->_timeFollow = timeFollow;
        follow->_timeLife = timeLife;
    }
    return bullet;
}

}  // namespace App
