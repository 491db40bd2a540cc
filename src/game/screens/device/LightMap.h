#pragma once

#include "engine/core/Component.h"

namespace App {

// Turns its object one degree about z every frame (a slowly wheeling light behind a reward).
class LightMap : public Engine::Component {
public:
    void Update() override;
};

}  // namespace App
