#pragma once

#include "engine/core/Component.h"

namespace App {

// A trigger box outside the view: whatever enters it (bullets, items, meteors that flew off the
// screen) goes back to the pool.
class DestroyBox : public Engine::Component {
public:
    void OnTriggerEnter(Engine::Collider& other) override;
};

}  // namespace App
