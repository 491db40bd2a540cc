#pragma once

#include <string>

#include "engine/core/Async.h"
#include "framework/Ads/AdFormat.h"
#include "framework/Ads/AdNetwork.h"
#include "framework/Analytics/AnalyticsParameters.h"
#include "framework/Analytics/AnalyticsValue.h"
#include "framework/Analytics/IAnalyticsEvent.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"

namespace Halvorin {

// Analytics for the game: screens, global parameters, events and ad revenue.
class IAnalyticsManager {
public:
    virtual ~IAnalyticsManager() = default;

    // Starts the back end with a time limit in seconds. The first call starts the work; every
    // call answers that same operation.
    virtual Engine::Task<void> Initialize(float timeOut) = 0;

    virtual void PushScreen(const std::string& screenName) = 0;
    virtual bool PopScreen() = 0;
    virtual void PushParameter(const std::string& key, AnalyticsValue value) = 0;
    virtual bool PopParameter(const std::string& key) = 0;

    virtual void LogEvent(const std::string& name) = 0;
    // Extends the caller's map in place with the global parameters and the current screen.
    virtual void LogEvent(const std::string& name, AnalyticsParameters& parameters) = 0;
    virtual void LogEvent(const IAnalyticsEvent& analyticsEvent) = 0;

    virtual void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                              double revenue, const std::string& currencyCode, AdFormat format,
                              const std::string& adUnit) = 0;

    // For a map the caller does not keep: {{"level", 3}}.
    void LogEvent(const std::string& name, AnalyticsParameters&& parameters) {
        LogEvent(name, parameters);
    }
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::IAnalyticsManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<IAnalyticsManager>(); }
};
