/*
 * Keeps one handle per authored offset and fills the empty ones whenever the skill fires. Each
 * minion is created at the spawner and given a two-point route to its slot.
 */
#include "game/battle/enemies/skills/EnemiesSpawn.h"

#include "engine/content/Template.h"
#include "game/battle/waves/IntroMoveEnemy.h"

namespace App {

void EnemiesSpawn::Start() {
    StartTimer();
    // SpawnChilds() uses one index for both lists, so their sizes must match.
    _childs.assign(_childsPosition.size(), nullptr);
}

void EnemiesSpawn::Skill() {
    SpawnChilds();
}

void EnemiesSpawn::SpawnChilds() {
    int budget = _countSpawnAtATime;
    const Engine::Vec2 from = transform().position().xy();
    for (std::size_t slot = 0; slot < _childs.size() && budget > 0; ++slot) {
        // A slot with a living minion costs no budget: with slots 1 and 3 empty and a budget of 1,
        // only slot 1 is filled.
        if (_childs[slot]) continue;
        const Engine::Vec2 offset = _childsPosition[slot];
        // Keeps the destination inside the limits: a spawner at x 3 with an offset of 2 sends the
        // minion to 3.75, not 5.
        const Engine::Vec2 to{Engine::Clamp(from.x + offset.x, -kLimitX, kLimitX),
                              Engine::Clamp(from.y + offset.y, -kLimitY, kLimitY)};
        _childs[slot] =
            CreateChild(_childPrefab, gameObject().parent(), from, to, _childIntroMoveSpeed);
        // Spent even when CreateChild() returns null; that slot stays empty and is tried again
        // next time.
        --budget;
    }
}

Engine::GameObject* EnemiesSpawn::CreateChild(const Engine::TemplateRef& prefab,
                                              Engine::GameObject* parent, Engine::Vec2 from,
                                              Engine::Vec2 to, float speed) {
    const Engine::Template* original = prefab.Get();
    if (!original) return nullptr;
    Engine::GameObject* child = Engine::Instantiate(*original, parent, from);
    if (!child) return nullptr;
    if (auto* route = child->GetComponent<IntroMoveEnemy>())
        route->SetData(speed, false, {from, to}, nullptr);
    return child;
}

}  // namespace App
