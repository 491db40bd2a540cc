#pragma once

#include <cstdint>

#include "engine/core/Object.h"

namespace App {

class ECSUpdate;

// Ticked once per frame by ECSUpdate while registered.
class IUpdate {
public:
    virtual ~IUpdate() = default;
    virtual void EUpdate() = 0;

private:
    // The dispatcher's bookkeeping: where it holds this object's first registration and how many
    // it holds, so that unregistering costs no search through thousands of bullets.
    friend class ECSUpdate;
    Engine::ObjectId _ecsUpdate;  // the dispatcher (its id: a new one may reuse the address)
    int32_t _ecsSlot = -1;
    int32_t _ecsCount = 0;
};

}  // namespace App
