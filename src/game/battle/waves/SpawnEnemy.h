#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/battle/waves/IntroRoute.h"

namespace App {

// A spawner inside a wave: when the wave is switched on it waits `_delayDuration`, then makes one
// enemy per route, in order, `_deltaDuration` seconds apart (stretched by slow motion), or all in
// the same frame when `_deltaDuration` is 0 or less. Enemies go under the level object, so they
// outlive their wave.
class SpawnEnemy : public Engine::Component {
public:
    std::vector<IntroRoute> _introRoute;
    float _delayDuration = 0.5f;
    float _deltaDuration = 0.2f;

    void OnEnable() override;
    void SpawnAll();
    void Spawn(const IntroRoute& route);
    const std::vector<IntroRoute>& IntroRouteCount() const { return _introRoute; }

    static void Fields(Engine::FieldTable<SpawnEnemy>& f) {
        f.Field("_introRoute", &SpawnEnemy::_introRoute)
            .Field("_delayDuration", &SpawnEnemy::_delayDuration)
            .Field("_deltaDuration", &SpawnEnemy::_deltaDuration);
    }

private:
    Engine::Routine SpacedSpawn();
};

}  // namespace App
