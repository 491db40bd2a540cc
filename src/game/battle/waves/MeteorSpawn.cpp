/*
 * Spawns meteors from two timers advanced in Update: _realDuration bounds the whole shower, and
 * _realSpawnRate counts towards the current random gap. Enabling draws a new gap and restarts only
 * the second timer.
 */
#include "game/battle/waves/MeteorSpawn.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/battle/effects/ObjectPoolExtention.h"

namespace App {

void MeteorSpawn::OnEnable() {
    ResetSpawnRate();
    _rangePrefab = static_cast<int>(_prefabMeteor.size());
    _realSpawnRate = 0;
}

void MeteorSpawn::ResetSpawnRate() {
    _randSpawnRate = Engine::Random::Range(_spawnRateMin, _spawnRateMax);
}

void MeteorSpawn::Update() {
    _realDuration += world().time().deltaTime;
    if (_realDuration < _spawnDuration) Spawn();
}

void MeteorSpawn::Spawn() {
    _realSpawnRate += world().time().deltaTime;
    if (_realSpawnRate <= _randSpawnRate) return;
    // Time past the gap is dropped, so at most one meteor comes per frame.
    _realSpawnRate = 0;
    ResetSpawnRate();
    const float x = Engine::Random::Range(_minPositionX, _maxPositionX);
    // With no templates the gap is still used up, but nothing is spawned.
    if (_rangePrefab <= 0) return;
    const int index = Engine::Random::Range(0, _rangePrefab);
    ObjectPoolExtention::Spawn(_prefabMeteor[static_cast<std::size_t>(index)], nullptr,
                               {x, _positionY});
}

}  // namespace App
