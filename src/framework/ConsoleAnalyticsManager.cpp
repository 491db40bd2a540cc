/*
 * Builds the base analytics manager around a newly made console bridge and adds nothing else.
 */
#include "framework/ConsoleAnalyticsManager.h"

#include <memory>

#include "framework/ConsoleAnalyticsBridge.h"

namespace Halvorin {

ConsoleAnalyticsManager::ConsoleAnalyticsManager()
    : BaseAnalyticsManager(std::make_unique<Internal::ConsoleAnalyticsBridge>()) {}

}  // namespace Halvorin
