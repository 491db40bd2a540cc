#pragma once

#include "engine/Component.h"
#include "engine/Fields.h"

namespace App {

// Stands in for the player ship in level scenes until the ship exists: all the level flow needs
// of it is the end of its fly-in, which makes the game Playing 1.3 s after the level begins.
class PlaceholderShip : public Engine::Component {
public:
    float _flyInDuration = 1.3f;

    void Start() override;

    static void Fields(Engine::FieldTable<PlaceholderShip>& f) {
        f.Field("_flyInDuration", &PlaceholderShip::_flyInDuration);
    }
};

}  // namespace App
