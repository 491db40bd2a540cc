/*
 * Turns the two authored lists into collision flags in two passes: all pairings of listed layers
 * go off, then the touching pairs go on. The order matters, since the first pass would erase the
 * second.
 */
#include "game/battle/level/PhysicsLayerMatrix.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace App {

namespace {
bool Valid(int layer, const char* what) {
    if (layer >= 0 && layer < Engine::kPhysicsLayerCount) return true;
    Engine::Log::Error(std::string("PhysicsLayerMatrix: ") + what + " " + std::to_string(layer) +
                       " is not a layer (0.." + std::to_string(Engine::kPhysicsLayerCount - 1) +
                       "); ignored");
    return false;
}
}  // namespace

void PhysicsLayerMatrix::Awake() {
    auto& physics = world().System<Engine::PhysicsSystem>();
    std::vector<int> layers;
    for (int layer : _layers) {
        if (Valid(layer, "layer")) layers.push_back(layer);
    }
    // Includes each layer with itself: for 8 and 9 it clears 8-8, 8-9, 9-8 and 9-9.
    for (int a : layers) {
        for (int b : layers)
            physics.SetLayerCollision(a, b, false);
    }
    for (const auto& pair : _touch) {
        if (Valid(pair._a, "layer") && Valid(pair._b, "layer"))
            physics.SetLayerCollision(pair._a, pair._b, true);
    }
}

}  // namespace App
