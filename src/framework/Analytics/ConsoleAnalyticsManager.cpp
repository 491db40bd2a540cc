/*
 * Builds the base manager over a new console bridge, which the base then owns.
 */
#include "framework/Analytics/ConsoleAnalyticsManager.h"

#include <memory>

#include "framework/Analytics/ConsoleAnalyticsBridge.h"

namespace Halvorin {

ConsoleAnalyticsManager::ConsoleAnalyticsManager()
    : BaseAnalyticsManager(std::make_unique<Internal::ConsoleAnalyticsBridge>()) {}

}  // namespace Halvorin
