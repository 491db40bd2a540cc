/*
 * Scrolls the backdrop by shifting each layer's texture offset, without moving any object. Start
 * caches the renderers and sets the opening speed; Update then applies the shared `speed` each
 * frame, while the repeating SlowDown timer lowers it.
 */
#include "game/battle/level/BackgroundMovingController.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace App {

void BackgroundMovingController::Start() {
    materials.clear();
    for (const auto& layer : backgroundLayers) {
        Engine::GameObject* object = layer.layerObject.Get();
        // A missing renderer still gets an entry, because Update pairs materials with layers by
        // index.
        materials.emplace_back(object ? object->GetComponent<Engine::MeshRenderer>() : nullptr);
        if (layer.parallaxScale == 0 || (object && object->transform().localScale().y == 0)) {
            // It would scroll infinitely fast; it stands still instead.
            Engine::Log::Error("Backdrop layer \"" + layer.name +
                               "\" has a zero parallax or y scale; it does not scroll");
        }
    }
    SetSpeed();
}

void BackgroundMovingController::Update() {
    const float dt = world().time().deltaTime;
    for (std::size_t i = 0; i < backgroundLayers.size() && i < materials.size(); ++i) {
        Engine::MeshRenderer* renderer = materials[i].Get();
        Engine::GameObject* object = backgroundLayers[i].layerObject.Get();
        if (!renderer || !object) continue;
        const float yScale = object->transform().localScale().y;
        const float parallax = backgroundLayers[i].parallaxScale;
        if (yScale == 0 || parallax == 0) continue;
        // At speed 6, a y scale of 2 and a parallax of 1.5 give an offset of 2 per second.
        renderer->material().mainTextureOffset.y += speed * dt / yScale / parallax;
    }
}

void BackgroundMovingController::SetSpeed() {
    if (slowdownTime > 0) {
        speed = speedFast;
        deltaSpeed = (speedFast - speedSlow) / kSlowdownSteps;
        // The first step comes after slowdownTime, the others at the fixed interval until SlowDown
        // cancels the timer.
        InvokeRepeating("SlowDown", slowdownTime, kSlowdownInterval, [this] { SlowDown(); });
    } else {
        speed = speedSlow;
    }
}

void BackgroundMovingController::SlowDown() {
    const float s = speed - deltaSpeed;
    // Five float subtractions can land a hair below speedSlow on the last step; that step still
    // counts, or the backdrop would stop one step short of its slow speed.
    const float tolerance = 1e-4f * std::max(1.0f, std::fabs(speedSlow));
    // Going from 10 to 5, deltaSpeed is 1: five calls give 9, 8, 7, 6 and 5, and the sixth would
    // give 4, so it ends the timer and leaves the speed alone.
    if (s < speedSlow - tolerance) {
        CancelInvoke("SlowDown");
        return;
    }
    speed = std::max(s, speedSlow);
}

}  // namespace App
