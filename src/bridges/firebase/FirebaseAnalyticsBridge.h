#pragma once

#include <array>
#include <functional>
#include <memory>
#include <variant>

#include "bridges/firebase/LocalFirebaseAnalytics.h"
#include "framework/Analytics/IAnalyticsBridge.h"

namespace Halvorin::Internal {

// Events, screens and ad impressions to the Firebase analytics service.
class FirebaseAnalyticsBridge final : public IAnalyticsBridge {
public:
    // The analytics client installed with the local services unless one is given.
    explicit FirebaseAnalyticsBridge(std::shared_ptr<LocalFirebaseAnalytics> client = nullptr);

    // The shared start-up check's answer.
    Engine::Task<bool> Initialize() override;
    void LogScreen(const std::optional<std::string>& name) override;
    // No parameters: the event alone; one: the single-parameter call of its kind; more: a list.
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    // "ad_impression", except for ad-network-mediated impressions, which that network reports.
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                      double revenue, const std::string& currencyCode, AdFormat format,
                      const std::string& adUnit,
                      const AnalyticsParameters& extraParameters) override;

private:
    static constexpr std::size_t KindCount = std::variant_size_v<AnalyticsValue>;
    using Parser =
        std::function<LocalFirebaseAnalytics::Parameter(const std::string&, const AnalyticsValue&)>;
    using Logger = std::function<void(LocalFirebaseAnalytics&, const std::string& name,
                                      const std::string& key, const AnalyticsValue&)>;

    // Indexed by value kind (AnalyticsValue::index()).
    std::array<Parser, KindCount> _parsers;
    std::array<Logger, KindCount> _loggers;
    std::shared_ptr<LocalFirebaseAnalytics> _client;
};

}  // namespace Halvorin::Internal
