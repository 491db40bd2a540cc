#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "bridges/appsflyer/LocalAppsFlyer.h"
#include "framework/Analytics/IAnalyticsBridge.h"

namespace Halvorin::Internal {

// Events and ad revenue to the install-attribution service, every value sent as text.
class AppsFlyerBridge final : public IAnalyticsBridge {
public:
    // The attribution client installed with the local services unless one is given.
    AppsFlyerBridge(std::string devKey, std::string appId, bool isDebug,
                    std::shared_ptr<LocalAppsFlyer> client = nullptr);

    // Starts the service and answers true at once, without waiting for the start to finish.
    Engine::Task<bool> Initialize() override;
    void LogScreen(const std::optional<std::string>& name) override;  // not tracked
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters) override;
    void LogAdRevenue(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                      double revenue, const std::string& currencyCode, AdFormat format,
                      const std::string& adUnit,
                      const AnalyticsParameters& extraParameters) override;

    // The service's own code for a mediation network.
    static int MediationNetworkCode(AdNetwork network);

private:
    std::string Text(const AnalyticsValue& value) const;

    std::string _devKey;
    std::string _appId;
    bool _isDebug;
    // Indexed by value kind (AnalyticsValue::index()).
    std::array<std::function<std::string(const AnalyticsValue&)>,
               std::variant_size_v<AnalyticsValue>>
        _valueParsers;
    std::shared_ptr<LocalAppsFlyer> _client;
};

}  // namespace Halvorin::Internal
