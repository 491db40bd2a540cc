#pragma once

#include <string>

#include "engine/core/Async.h"

namespace Halvorin::Internal {

// The device services that differ per platform, behind the Platform facade.
class IPlatformImpl {
public:
    virtual ~IPlatformImpl() = default;

    virtual std::string GetVersionCode() = 0;
    virtual Engine::Task<void> RequestTrackingAuthorization() = 0;
    // Hands the URL to the device's opener (browser, mail application). Never throws: a failure
    // is logged, the game goes on.
    virtual void OpenUrl(const std::string& url) = 0;
};

}  // namespace Halvorin::Internal
