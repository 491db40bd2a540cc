#pragma once

#include "engine/core/Component.h"

namespace App {

// Keeps its object (and everything under it) across scene loads, from its first frame on.
class ManagerDontDestroy : public Engine::Component {
public:
    void Start() override;
};

}  // namespace App
