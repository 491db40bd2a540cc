#pragma once

#include <optional>
#include <string>

#include "engine/core/Async.h"
#include "framework/Ads/AdFormat.h"
#include "framework/Ads/AdNetwork.h"
#include "framework/Analytics/AnalyticsParameters.h"

namespace Halvorin::Internal {

// One analytics back end, driven by a BaseAnalyticsManager.
class IAnalyticsBridge {
public:
    virtual ~IAnalyticsBridge() = default;

    // True when the back end is ready to receive.
    virtual Engine::Task<bool> Initialize() = 0;
    // No name when the screen stack became empty.
    virtual void LogScreen(const std::optional<std::string>& name) = 0;
    virtual void LogEvent(const std::string& name, const AnalyticsParameters& parameters) = 0;
    virtual void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                              double revenue, const std::string& currencyCode, AdFormat format,
                              const std::string& adUnit,
                              const AnalyticsParameters& extraParameters) = 0;
};

}  // namespace Halvorin::Internal
