#pragma once

#include <source_location>
#include <string>

#include "engine/core/Async.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"

namespace Halvorin {

// Log lines for crash reports, each naming where it was written from.
class ILogManager {
public:
    virtual ~ILogManager() = default;

    // Starts the back end with a time limit in seconds; memoised like IAnalyticsManager's.
    virtual Engine::Task<void> Initialize(float timeOut) = 0;

    // memberName, sourceFilePath and sourceLineNumber describe the caller; the call-site form
    // below fills them in.
    virtual void Log(const std::string& message, const std::string& memberName,
                     const std::string& sourceFilePath, int sourceLineNumber) = 0;

    // Logs from the calling function: logManager->Log() or logManager->Log("no ads").
    void Log(const std::string& message = "",
             std::source_location caller = std::source_location::current());
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::ILogManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<ILogManager>(); }
};
