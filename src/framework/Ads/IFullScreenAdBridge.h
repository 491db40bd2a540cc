#pragma once

#include <string>
#include <utility>

#include "engine/core/Async.h"
#include "framework/Ads/AdResult.h"

namespace Halvorin::Internal {

// One network ad unit of a full-screen format. It holds at most one loaded ad.
class IFullScreenAdBridge {
public:
    virtual ~IFullScreenAdBridge() = default;

    virtual void Initialize() = 0;
    virtual bool IsLoaded() const = 0;
    // (loaded, the network's message when not).
    virtual Engine::Task<std::pair<bool, std::string>> Load() = 0;
    // Only while an ad is loaded.
    virtual Engine::Task<AdShowResult> Show() = 0;
    virtual void Dispose() = 0;
};

}  // namespace Halvorin::Internal
