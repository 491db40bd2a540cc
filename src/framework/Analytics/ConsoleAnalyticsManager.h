#pragma once

#include "framework/Analytics/BaseAnalyticsManager.h"

namespace Halvorin {

// The analytics manager that stands in where no analytics service is configured: everything goes
// to the engine's console.
class ConsoleAnalyticsManager final : public Internal::BaseAnalyticsManager {
public:
    ConsoleAnalyticsManager();
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::ConsoleAnalyticsManager>
    : Interfaces<Internal::BaseAnalyticsManager> {};
