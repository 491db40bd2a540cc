#pragma once

#include <string>

#include "engine/core/Async.h"

namespace Halvorin::Internal {

// One log back end, driven by a BaseLogManager.
class ILogBridge {
public:
    virtual ~ILogBridge() = default;

    // True when the back end is ready to receive.
    virtual Engine::Task<bool> Initialize() = 0;
    virtual void Log(const std::string& message) = 0;
};

}  // namespace Halvorin::Internal
