/*
 * Refills the boss's minion slots as it loses health. EUpdate() compares the health with a
 * baseline and calls SkillAble(), and Skill() starts the SpawnChilds() coroutine, which works
 * through `_childs`. Start() has to run first, since it sizes the slots and sets the baseline.
 */
#include "game/battle/bosses/skills/BossBeeSpawnEnemy.h"

#include <algorithm>

#include "engine/anim/SkeletonPlayer.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/skills/EnemiesSpawn.h"

namespace App {

void BossBeeSpawnEnemy::Start() {
    // A negative count gives no slots.
    _childs.assign(static_cast<std::size_t>(std::max(0, _countSpawnAtATime)), nullptr);
    if (const EnemiesBase* state = GetComponent<EnemiesBase>()) {
        // The boss's health at start, also when this skill happens to start first.
        _startLoseHealth = state->_maxHealt > 0 ? state->_maxHealt : state->_health;
    }
    if (!_skeletonAnimation) _skeletonAnimation = GetComponent<Engine::SkeletonPlayer>();
}

void BossBeeSpawnEnemy::EUpdate() {
    if (!EnemyFree() || !Playing()) return;
    const float health = _state->_health;
    _countLoseHealth = _startLoseHealth - health;
    if (_countLoseHealth <= _loseHealth) return;
    // The baseline moves to the current health, not down by one threshold: with a threshold of
    // 100, a drop from 1000 to 750 triggers once, and the next trigger needs health below 650.
    _startLoseHealth = health;
    SkillAble();
}

void BossBeeSpawnEnemy::Skill() {
    StartCoroutine(SpawnChilds());
}

Engine::Routine BossBeeSpawnEnemy::SpawnChilds() {
    const Engine::Vec2 at = transform().position().xy();
    for (std::size_t slot = 0; slot < _childs.size(); ++slot) {
        // A slot whose minion still exists is passed over without the pause.
        if (_childs[slot]) continue;
        // A route that ends where it starts: the minion is free at once.
        _childs[slot] = EnemiesSpawn::CreateChild(_childPrefab, gameObject().parent(), at, at,
                                                  _childIntroMoveSpeed);
        co_await Engine::WaitForSeconds{kSpawnGap};
    }
    // Reached also when no slot was empty, so the busy flag does not stay up.
    if (EnemiesBase* state = _state.Get()) state->_skilling = false;
}

}  // namespace App
