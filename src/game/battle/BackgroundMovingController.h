#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Fields.h"
#include "game/battle/BackgroundLayer.h"

namespace App {

// The scrolling backdrop: it opens rushing at speedFast, and slowdownTime seconds later slows
// to speedSlow in five steps 0.1 s apart. Slow motion does not touch it.
//
// Scrolling the layers' textures waits for the engine's texture offset; the speed it scrolls at
// is kept here already.
class BackgroundMovingController : public Engine::Component {
public:
    std::vector<BackgroundLayer> backgroundLayers;
    float speedFast = 0;
    float speedSlow = 0;
    float speed = 0;
    float deltaSpeed = 0;
    float slowdownTime = 2;

    void Start() override;
    void SetSpeed();
    void SlowDown();

    static constexpr int kSlowdownSteps = 5;
    static constexpr float kSlowdownInterval = 0.1f;

    static void Fields(Engine::FieldTable<BackgroundMovingController>& f) {
        f.Field("backgroundLayers", &BackgroundMovingController::backgroundLayers)
            .Field("speedFast", &BackgroundMovingController::speedFast)
            .Field("speedSlow", &BackgroundMovingController::speedSlow)
            .Field("slowdownTime", &BackgroundMovingController::slowdownTime);
    }
};

}  // namespace App
