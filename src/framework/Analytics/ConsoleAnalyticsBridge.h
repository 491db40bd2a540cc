#pragma once

#include "framework/Analytics/IAnalyticsBridge.h"

namespace Halvorin::Internal {

// Analytics as info lines on the engine's console, where no outside service is configured.
class ConsoleAnalyticsBridge final : public IAnalyticsBridge {
public:
    Engine::Task<bool> Initialize() override;  // true at once
    void LogScreen(const std::optional<std::string>& name) override;
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                      double revenue, const std::string& currencyCode, AdFormat format,
                      const std::string& adUnit,
                      const AnalyticsParameters& extraParameters) override;

    // A value as the console shows it: bools as true/false, numbers in the invariant form.
    static std::string Text(const AnalyticsValue& value);
};

}  // namespace Halvorin::Internal
