#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace App {

// Drops meteors from the top of the screen at random x, a random `_spawnRateMin`..`_spawnRateMax`
// seconds apart, for `_spawnDuration` seconds after it first runs. The time it has run is kept
// when it is switched off and on again, so the meteor shower never lasts longer in all.
class MeteorSpawn : public Engine::Component {
public:
    float _minPositionX = -3.5f;
    float _maxPositionX = 3.5f;
    float _positionY = 11;
    float _spawnDuration = 10;
    float _spawnRateMin = 1;
    float _spawnRateMax = 2;
    std::vector<Engine::TemplateRef> _prefabMeteor;
    float _randSpawnRate = 0;
    int _rangePrefab = 0;
    float _realDuration = 0;
    float _realSpawnRate = 0;

    void OnEnable() override;
    void Update() override;
    void Spawn();
    void ResetSpawnRate();

    static void Fields(Engine::FieldTable<MeteorSpawn>& f) {
        f.Field("_minPositionX", &MeteorSpawn::_minPositionX)
            .Field("_maxPositionX", &MeteorSpawn::_maxPositionX)
            .Field("_positionY", &MeteorSpawn::_positionY)
            .Field("_spawnDuration", &MeteorSpawn::_spawnDuration)
            .Field("_spawnRateMin", &MeteorSpawn::_spawnRateMin)
            .Field("_spawnRateMax", &MeteorSpawn::_spawnRateMax)
            .Field("_prefabMeteor", &MeteorSpawn::_prefabMeteor);
    }
};

}  // namespace App
