#pragma once

#include "framework/Logs/ILogBridge.h"

namespace Halvorin::Internal {

// Log lines to the engine's console, where no outside log service is configured.
class ConsoleLogBridge final : public ILogBridge {
public:
    Engine::Task<bool> Initialize() override;  // true at once
    void Log(const std::string& message) override;
};

}  // namespace Halvorin::Internal
