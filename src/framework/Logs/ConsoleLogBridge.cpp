/*
 * Sends lines to FastLog at info level; with nothing to start, Initialize answers true.
 */
#include "framework/Logs/ConsoleLogBridge.h"

#include "framework/Logs/FastLog.h"

namespace Halvorin::Internal {

Engine::Task<bool> ConsoleLogBridge::Initialize() {
    return Engine::FromResult(true);
}

void ConsoleLogBridge::Log(const std::string& message) {
    FastLog::Info(message);
}

}  // namespace Halvorin::Internal
