/*
 * Turns a spawner's routes into moving enemies. OnEnable schedules one delayed call that picks the
 * spaced coroutine or the single loop, and both pass each route to Spawn, which hands it on to the
 * new enemy's IntroMoveEnemy.
 */
#include "game/battle/waves/SpawnEnemy.h"

#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "game/battle/level/LevelManager.h"
#include "game/battle/waves/IntroMoveEnemy.h"
#include "game/progress/ManagerData.h"

namespace App {

void SpawnEnemy::OnEnable() {
    Invoke("Spawn", _delayDuration, [this] {
        if (_deltaDuration > 0) {
            StartCoroutine(SpacedSpawn());
        } else {
            SpawnAll();
        }
    });
}

void SpawnEnemy::SpawnAll() {
    for (const IntroRoute& route : _introRoute)
        Spawn(route);
}

Engine::Routine SpawnEnemy::SpacedSpawn() {
    for (std::size_t i = 0; i < _introRoute.size(); ++i) {
        Spawn(_introRoute[i]);
        const ManagerData* data = ManagerData::Instance();
        // Read again for every gap, so a change of speed shows from the next one. At scale 0.5 a
        // gap of 0.2 becomes 0.4 seconds; a scale of 0 counts as 1 to avoid dividing by it.
        const float timeScale = data && data->_timeScale > 0 ? data->_timeScale : 1.0f;
        co_await Engine::WaitForSeconds{_deltaDuration / timeScale};
    }
}

void SpawnEnemy::Spawn(const IntroRoute& route) {
    const Engine::Template* prefab = route._enemyPrefab.Get();
    if (!prefab) return;
    // Under the level, not the wave: a spawned enemy outlives its wave.
    LevelManager* level = LevelManager::Instance();
    Engine::GameObject* enemy =
        Engine::Instantiate(*prefab, level ? &level->gameObject() : nullptr);
    if (!enemy) return;
    // A template without this component is still spawned, but its route is not used.
    if (auto* intro = enemy->GetComponent<IntroMoveEnemy>())
        intro->SetData(route._introMoveSpeed, route._loop, route._points, route._path.Get());
}

}  // namespace App
