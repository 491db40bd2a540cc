#pragma once

namespace App {

// Something that can be hit: enemies, bosses, meteors, enemy shields.
class IHealth {
public:
    virtual ~IHealth() = default;
    virtual void GotHit(int damageTaken) = 0;
};

}  // namespace App
