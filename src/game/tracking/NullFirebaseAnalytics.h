#pragma once

#include <string>

#include "game/tracking/IFirebaseAnalytics.h"

namespace App {

// Stands in when no event-tracking service is registered: events go nowhere.
class NullFirebaseAnalytics final : public IFirebaseAnalytics {
public:
    void LogEvent(const std::string& /*name*/) override {}
    void LogEvent(const std::string& /*name*/,
                  Halvorin::AnalyticsParameters& /*parameters*/) override {}
    void LogEvent(const Halvorin::IAnalyticsEvent& /*analyticsEvent*/) override {}
};

}  // namespace App
