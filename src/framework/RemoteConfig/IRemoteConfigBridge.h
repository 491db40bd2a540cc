#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Async.h"

namespace Halvorin::Internal {

// One source of remote-configuration values.
class IRemoteConfigBridge {
public:
    virtual ~IRemoteConfigBridge() = default;

    // True when reads may come from this source.
    virtual Engine::Task<bool> Initialize() = 0;
    virtual bool GetBool(const std::string& key) = 0;
    virtual std::int64_t GetLong(const std::string& key) = 0;
    virtual double GetDouble(const std::string& key) = 0;
    virtual std::string GetString(const std::string& key) = 0;
};

}  // namespace Halvorin::Internal
