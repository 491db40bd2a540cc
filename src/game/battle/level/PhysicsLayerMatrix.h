#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace App {

// Two physics layers that touch.
struct LayerPair {
    int _a = 0;
    int _b = 0;

    static void Fields(Engine::FieldTable<LayerPair>& f) {
        f.Field("_a", &LayerPair::_a).Field("_b", &LayerPair::_b);
    }
};

// Which of a scene's game layers touch each other, set on the world's physics when the scene
// wakes: among the `_layers` listed only the `_touch` pairs collide; layers not listed keep
// colliding with everything. (A ship's own bullets must not hit the ship or its shield.)
class PhysicsLayerMatrix : public Engine::Component {
public:
    std::vector<int> _layers;
    std::vector<LayerPair> _touch;

    void Awake() override;

    static void Fields(Engine::FieldTable<PhysicsLayerMatrix>& f) {
        f.Field("_layers", &PhysicsLayerMatrix::_layers)
            .Field("_touch", &PhysicsLayerMatrix::_touch);
    }
};

}  // namespace App
