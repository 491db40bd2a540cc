/*
 * Translates analytics calls into calls on the attribution client, turning each typed value into
 * text on the way. Initialize configures and starts the client; events and ad revenue then pass
 * through the same value conversion, and screens are dropped.
 */
#include "bridges/appsflyer/AppsFlyerBridge.h"

#include <utility>

#include "bridges/local/AdFormatDisplayName.h"
#include "bridges/local/LocalServices.h"

namespace Halvorin::Internal {

AppsFlyerBridge::AppsFlyerBridge(std::string devKey, std::string appId, bool isDebug,
                                 std::shared_ptr<LocalAppsFlyer> client)
    : _devKey(std::move(devKey)),
      _appId(std::move(appId)),
      _isDebug(isDebug),
      _client(client ? std::move(client) : LocalServices::AppsFlyer()) {
    // One entry per value kind, in the order of the variant's alternatives, because Text picks by
    // index. An entry out of order makes std::get throw, and a new alternative without an entry
    // leaves an empty function that throws when called. A true flag becomes "1", a 32-bit 7
    // becomes "7".
    _valueParsers = {
        [](const AnalyticsValue& v) { return std::string(std::get<bool>(v) ? "1" : "0"); },
        [](const AnalyticsValue& v) { return std::to_string(std::get<std::int32_t>(v)); },
        [](const AnalyticsValue& v) { return std::to_string(std::get<std::int64_t>(v)); },
        [](const AnalyticsValue& v) { return InvariantText(std::get<float>(v)); },
        [](const AnalyticsValue& v) { return InvariantText(std::get<double>(v)); },
        [](const AnalyticsValue& v) { return std::get<std::string>(v); },
    };
}

std::string AppsFlyerBridge::Text(const AnalyticsValue& value) const {
    return _valueParsers[value.index()](value);
}

int AppsFlyerBridge::MediationNetworkCode(AdNetwork network) {
    switch (network) {
        case AdNetwork::AdMob:
            return 1;
        case AdNetwork::IronSource:
            return 2;
        case AdNetwork::AppLovin:
            return 3;
        default:
            // Networks without a case of their own all share this code.
            return 12;
    }
}

Engine::Task<bool> AppsFlyerBridge::Initialize() {
    // The ids and debug flags are handed over before StartSDK, so the start has them from the
    // beginning.
    _client->InitSDK(_devKey, _appId);
    _client->SetIsDebug(_isDebug);
    _client->StartAdRevenue();
    _client->SetAdRevenueIsDebug(_isDebug);
    // Nobody waits for the start; a failed start still reaches the unobserved-error handler.
    _client->StartSDK().Forget();
    return Engine::FromResult(true);
}

void AppsFlyerBridge::LogScreen(const std::optional<std::string>& /*name*/) {}

void AppsFlyerBridge::LogEvent(const std::string& name, const AnalyticsParameters& parameters) {
    LocalAppsFlyer::StringMap values;
    values.reserve(parameters.Size());
    for (const auto& [key, value] : parameters)
        values.emplace_back(key, Text(value));
    _client->SendEvent(name, values);
}

void AppsFlyerBridge::LogAdRevenue(AdNetwork mediationNetwork,
                                   const std::string& monetizationNetwork, double revenue,
                                   const std::string& currencyCode, AdFormat format,
                                   const std::string& adUnit,
                                   const AnalyticsParameters& extraParameters) {
    // The format and the ad unit go in ahead of the extra parameters, which are only offered with
    // TryAdd.
    AnalyticsParameters values{{"ad_type", std::string(AdFormatDisplayName(format))},
                               {"ad_unit", adUnit}};
    for (const auto& [key, value] : extraParameters)
        values.TryAdd(key, Text(value));
    LocalAppsFlyer::StringMap additional;
    for (const auto& [key, value] : values)
        additional.emplace_back(key, std::get<std::string>(value));
    _client->LogAdRevenue(monetizationNetwork, MediationNetworkCode(mediationNetwork), revenue,
                          currencyCode, additional);
}

}  // namespace Halvorin::Internal
