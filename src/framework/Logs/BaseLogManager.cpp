/*
 * Formats log lines and passes them to a bridge that may become ready later. The optional
 * _initialized decides each line's path: while unset, lines are queued; once true, they are sent
 * directly; once false, they are dropped. The bridge's answer sets it and then sends or clears the
 * queue.
 */
#include "framework/Logs/BaseLogManager.h"

#include <exception>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "framework/Services/InitializeWithTimeOut.h"

namespace Halvorin::Internal {

BaseLogManager::BaseLogManager(std::unique_ptr<ILogBridge> bridge) : _bridge(std::move(bridge)) {
    if (!_bridge) throw std::invalid_argument("BaseLogManager: no bridge");
}

BaseLogManager::~BaseLogManager() = default;

Engine::Task<void> BaseLogManager::Initialize(float timeOut) {
    // Only the first call starts the bridge. Later calls get the same task, and their timeOut is
    // ignored.
    if (!_initializer.IsValid()) {
        // The callback may run after this manager is gone: the weak pointer guards the use of
        // `this`, and the captured bridge pointer keeps the bridge alive until then.
        std::weak_ptr<int> alive = _lifetime;
        std::shared_ptr<ILogBridge> bridge = _bridge;
        _initializer =
            InitializeWithTimeOut(bridge->Initialize(), timeOut, [this, alive, bridge](bool ready) {
                if (!alive.expired()) OnBridgeAnswered(ready);
            });
    }
    return _initializer;
}

void BaseLogManager::OnBridgeAnswered(bool ready) {
    _initialized = ready;
    if (!ready) {
        _pendingMessages.clear();
        return;
    }
    while (!_pendingMessages.empty()) {
        // The line leaves the queue before it is sent, so the loop moves on whatever the bridge
        // does with it.
        std::string line = std::move(_pendingMessages.front());
        _pendingMessages.pop_front();
        Send(line);
    }
}

void BaseLogManager::Send(const std::string& line) {
    // As for analytics: a line the back end fails on is lost alone, the rest still go in order.
    try {
        _bridge->Log(line);
    } catch (const std::exception& e) {
        Engine::Log::Error("Log: the back end failed on \"" + line + "\": " + e.what());
    } catch (...) {
        Engine::Log::Error("Log: the back end failed on \"" + line + "\"");
    }
}

std::string BaseLogManager::FormatLine(const std::string& message, const std::string& memberName,
                                       const std::string& sourceFilePath, int sourceLineNumber) {
    const std::size_t slash = sourceFilePath.find_last_of("/\\");
    const std::string fileName =
        slash == std::string::npos ? sourceFilePath : sourceFilePath.substr(slash + 1);
    std::string line = fileName + ":" + std::to_string(sourceLineNumber) + ": " + memberName;
    if (!message.empty()) line += ": " + message;
    return line;
}

void BaseLogManager::Log(const std::string& message, const std::string& memberName,
                         const std::string& sourceFilePath, int sourceLineNumber) {
    std::string line = FormatLine(message, memberName, sourceFilePath, sourceLineNumber);
    if (!_initialized.has_value()) {
        _pendingMessages.push_back(std::move(line));
    } else if (*_initialized) {
        Send(line);
    }
}

}  // namespace Halvorin::Internal
