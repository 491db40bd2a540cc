#pragma once

#include <memory>
#include <string>

#include "framework/Analytics/IAnalyticsManager.h"
#include "framework/Services/Implements.h"
#include "game/tracking/IFirebaseAnalytics.h"

namespace App {

// The event-tracking service over the Firebase analytics manager: every call goes to the
// manager's operation of the same shape, unchanged.
class FirebaseAnalytics final : public IFirebaseAnalytics {
public:
    // A null manager is a programming error and throws std::invalid_argument.
    explicit FirebaseAnalytics(std::shared_ptr<Halvorin::IAnalyticsManager> analyticsManager);

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, Halvorin::AnalyticsParameters& parameters) override;
    void LogEvent(const Halvorin::IAnalyticsEvent& analyticsEvent) override;

private:
    std::shared_ptr<Halvorin::IAnalyticsManager> _analyticsManager;
};

}  // namespace App

template <>
struct Halvorin::Implements<App::FirebaseAnalytics> : Interfaces<App::IFirebaseAnalytics> {};
