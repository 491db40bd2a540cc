#pragma once

#include <string>

#include "framework/Analytics/AnalyticsParameters.h"
#include "framework/Analytics/IAnalyticsEvent.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"

namespace App {

// The game's event tracking: its events go to the Firebase-backed analytics manager only, not
// to the install-attribution back end the fan-out manager also feeds.
class IFirebaseAnalytics {
public:
    virtual ~IFirebaseAnalytics() = default;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, Halvorin::AnalyticsParameters& parameters) = 0;
    virtual void LogEvent(const Halvorin::IAnalyticsEvent& analyticsEvent) = 0;
};

}  // namespace App

template <>
struct Halvorin::ServiceOf<App::IFirebaseAnalytics> {
    static ServiceAttribute Attribute() { return ServiceAttribute("IFirebaseAnalytics"); }
};
