#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "framework/Logs/ILogBridge.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin::Internal {

// A log manager over one bridge, queueing lines until the bridge has answered (see
// BaseAnalyticsManager: the same states, and a failing line is logged and skipped).
class BaseLogManager : public ILogManager {
public:
    explicit BaseLogManager(std::unique_ptr<ILogBridge> bridge);
    ~BaseLogManager() override;
    BaseLogManager(const BaseLogManager&) = delete;
    BaseLogManager& operator=(const BaseLogManager&) = delete;

    Engine::Task<void> Initialize(float timeOut) override;

    using ILogManager::Log;
    void Log(const std::string& message, const std::string& memberName,
             const std::string& sourceFilePath, int sourceLineNumber) override;

    // "{0}:{1}: {2}": the file name without folders, the line, then the member name, followed by
    // ": " and the message when there is one.
    static std::string FormatLine(const std::string& message, const std::string& memberName,
                                  const std::string& sourceFilePath, int sourceLineNumber);

    std::optional<bool> IsInitialized() const { return _initialized; }
    std::size_t PendingCount() const { return _pendingMessages.size(); }

private:
    void OnBridgeAnswered(bool ready);
    // Sends one line; a failure is logged, never passed on.
    void Send(const std::string& line);

    std::shared_ptr<ILogBridge> _bridge;
    std::deque<std::string> _pendingMessages;
    Engine::Task<void> _initializer;
    std::optional<bool> _initialized;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal

template <>
struct Halvorin::Implements<Halvorin::Internal::BaseLogManager> : Interfaces<ILogManager> {};
