#pragma once

namespace App {

// A projectile that can be removed at once with its effect (the bomb clears enemy weapons).
class IDestroy {
public:
    virtual ~IDestroy() = default;
    virtual void DestroyThis() = 0;
};

}  // namespace App
