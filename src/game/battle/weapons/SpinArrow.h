#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace App {

// A pointer that contacts must not displace: one second after it starts it remembers where it
// is, and every contact that ends puts it back there.
class SpinArrow : public Engine::Component {
public:
    void Start() override;
    void OnTriggerExit(Engine::Collider& other) override;
    void OnCollisionExit(Engine::Collider& other) override;

    static constexpr float kRecordDelay = 1;

private:
    void Record();
    void Restore();
    Engine::Vec3 _position;
    float _rotation = 0;
    bool _recorded = false;  // until then there is nothing to go back to
};

}  // namespace App
