#pragma once

#include "engine/core/Component.h"

namespace App {

// On a pooled particle effect: gives the effect back to the pool when its particle system's
// duration is over.
class DesTroyParticle : public Engine::Component {
public:
    void OnEnable() override;
    void Recycle();
};

}  // namespace App
