#pragma once

#include "engine/core/Component.h"

namespace App {

// Keeps its object's world rotation as it was when it woke, whatever its parents do.
class FixRotate : public Engine::Component {
public:
    float _rotation = 0;  // world degrees

    void Awake() override;
    void LateUpdate() override;
};

}  // namespace App
