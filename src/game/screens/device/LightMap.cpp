/*
 * Adds a degree per frame, not per second, so 60 frames a second make a full turn in 6 s.
 */
#include "game/screens/device/LightMap.h"

#include "engine/core/GameObject.h"

namespace App {

void LightMap::Update() {
    Engine::Transform& t = transform();
    t.SetLocalRotation(t.localRotation() + 1);
}

}  // namespace App
