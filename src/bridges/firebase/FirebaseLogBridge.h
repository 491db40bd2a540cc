#pragma once

#include <memory>

#include "bridges/firebase/LocalCrashlytics.h"
#include "framework/Logs/ILogBridge.h"

namespace Halvorin::Internal {

// Log lines to the crash-report log.
class FirebaseLogBridge final : public ILogBridge {
public:
    // The crash-log client installed with the local services unless one is given.
    explicit FirebaseLogBridge(std::shared_ptr<LocalCrashlytics> client = nullptr);

    // The shared start-up check's answer, after setting uncaught exceptions to be reported as
    // fatal.
    Engine::Task<bool> Initialize() override;
    void Log(const std::string& message) override;

private:
    std::shared_ptr<LocalCrashlytics> _client;
};

}  // namespace Halvorin::Internal
