#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace App {

// The built-in player of `--autopilot`: it plays through the same pointer a person uses, holding
// it down and dragging the ship under the lowest enemy, and steps aside from enemy shots coming
// down on the ship. Headless runs use it to play levels without an input script.
class Autopilot : public Engine::Component {
public:
    // World units per second the simulated finger moves at most.
    float _maxSpeed = 9.0f;
    // A shot this close in x, and above the ship within this height, is dodged.
    float _dodgeWidth = 0.7f;
    float _dodgeHeight = 2.5f;

    // A persistent object carrying the autopilot, when the run asked for one; null otherwise.
    static Autopilot* CreateIfWanted();

    void Update() override;

private:
    float AimX(float shipX, float shipY);
    void Release();

    bool _holding = false;
    Engine::Vec2 _pointer;
    std::vector<Engine::GameObject*> _found;
};

}  // namespace App
