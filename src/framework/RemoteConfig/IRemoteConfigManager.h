#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Async.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"

namespace Halvorin {

// Tuning values from the remote configuration service, with local defaults for every key.
class IRemoteConfigManager {
public:
    virtual ~IRemoteConfigManager() = default;

    // Starts the service with a time limit in seconds; memoised.
    virtual Engine::Task<void> Initialize(float timeOut) = 0;

    virtual bool GetBool(const std::string& key) = 0;
    virtual std::int64_t GetLong(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::IRemoteConfigManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<IRemoteConfigManager>(); }
};
