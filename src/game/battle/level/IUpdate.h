#pragma once

namespace App {

// Ticked once per frame by ECSUpdate while registered.
class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void EUpdate() = 0;
};

}  // namespace App
