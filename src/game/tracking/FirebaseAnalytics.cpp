/*
 * Passes each event on to the analytics manager it shares, adding no state, filtering or error
 * handling of its own.
 */
#include "game/tracking/FirebaseAnalytics.h"

#include <stdexcept>
#include <utility>

namespace App {

FirebaseAnalytics::FirebaseAnalytics(std::shared_ptr<Halvorin::IAnalyticsManager> analyticsManager)
    : _analyticsManager(std::move(analyticsManager)) {
    // Tests the member because the move has emptied the parameter. Throwing here lets the LogEvent
    // overloads dereference without a check.
    if (!_analyticsManager)
        throw std::invalid_argument("FirebaseAnalytics needs an analytics manager");
}

void FirebaseAnalytics::LogEvent(const std::string& name) {
    _analyticsManager->LogEvent(name);
}

void FirebaseAnalytics::LogEvent(const std::string& name,
                                 Halvorin::AnalyticsParameters& parameters) {
    _analyticsManager->LogEvent(name, parameters);
}

void FirebaseAnalytics::LogEvent(const Halvorin::IAnalyticsEvent& analyticsEvent) {
    _analyticsManager->LogEvent(analyticsEvent);
}

}  // namespace App
