#pragma once

namespace App {

// Marks what destroys the player ship on contact; the player's guns answer their damage.
class IDamage {
public:
    virtual ~IDamage() = default;
    virtual int GetDamage() = 0;
};

}  // namespace App
