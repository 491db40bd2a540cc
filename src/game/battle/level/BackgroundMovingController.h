#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/level/BackgroundLayer.h"

namespace App {

// The scrolling backdrop: it opens rushing at speedFast, and slowdownTime seconds later slows
// to speedSlow in five steps 0.1 s apart. Each layer scrolls its texture by speed, divided by its
// y scale and its parallax scale. Slow motion does not touch it.
class BackgroundMovingController : public Engine::Component {
public:
    std::vector<BackgroundLayer> backgroundLayers;
    float speedFast = 0;
    float speedSlow = 0;
    float speed = 0;
    float deltaSpeed = 0;
    float slowdownTime = 2;
    // The layers' materials, one per layer in order, reached through their mesh renderers (none
    // where a layer has no renderer).
    std::vector<Engine::Handle<Engine::MeshRenderer>> materials;

    void Start() override;
    void Update() override;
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
