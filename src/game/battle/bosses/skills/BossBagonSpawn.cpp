/*
 * Spawns minions in delayed batches under a cap on living ones. SkillAble() checks the cap before
 * the skill may fire, Skill() only schedules the batch, and SpawnChilds() checks the cap again
 * before each minion, since the count can change during the delay.
 */
#include "game/battle/bosses/skills/BossBagonSpawn.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/skills/EnemiesSpawn.h"

namespace App {

int BossBagonSpawn::AliveChilds() const {
    // Handles of dead minions stay in the list and test false, so they are not counted.
    return static_cast<int>(std::count_if(_enemyList.begin(), _enemyList.end(),
                                          [](const auto& child) { return bool(child); }));
}

void BossBagonSpawn::SkillAble() {
    if (AliveChilds() >= _maxChild) return;
    SkillBase::SkillAble();
}

void BossBagonSpawn::Skill() {
    Invoke("SpawnChilds", _delaySpawn, [this] { SpawnChilds(); });
}

void BossBagonSpawn::SpawnChilds() {
    // Each minion needs its own offset: with 3 asked for and 2 offsets, 2 are made.
    const int count = std::min(_countSpawnAtATime, static_cast<int>(_childsPosition.size()));
    for (int i = 0; i < count; ++i) {
        // With 5 alive and a cap of 6, a batch of 3 stops after its first minion.
        if (AliveChilds() >= _maxChild) return;
        const Engine::Vec2 from = transform().position().xy();
        const Engine::Vec2 offset = _childsPosition[static_cast<std::size_t>(i)];
        const Engine::Vec2 to{
            Engine::Clamp(from.x + offset.x, -EnemiesSpawn::kLimitX, EnemiesSpawn::kLimitX),
            from.y + offset.y};
        Engine::GameObject* child = EnemiesSpawn::CreateChild(_childPrefab, gameObject().parent(),
                                                              from, to, _childIntroMoveSpeed);
        if (child) _enemyList.emplace_back(child->GetComponent<EnemiesBase>());
    }
}

}  // namespace App
