#pragma once

#include <initializer_list>

namespace Engine {
class Component;
}

namespace App {

// What the bosses' phase controllers share: where the boss stands in its health, and switching
// one skill on and the others off.
class BossPhases {
public:
    // health x 100 / maxHealth. A boss whose health at start was not positive has nothing to
    // lose: it reads as whole (100), so no phase passes on it.
    static float Percent(float health, float maxHealth);
    // Enables `on` and disables every other one of `skills` (missing ones are skipped). Only a
    // change of state runs a component's enabled or disabled step.
    static void EnableOnly(Engine::Component* on, std::initializer_list<Engine::Component*> skills);
};

}  // namespace App
