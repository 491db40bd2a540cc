/*
 * Turns analytics calls from the framework into calls on a LocalFirebaseAnalytics client. A
 * value's variant index picks an entry from one of two tables filled in the constructor: _loggers
 * for an event with a single parameter, _parsers for the items of a longer list. The two differ in
 * integer width, so the same value can be recorded as a different call depending on how many
 * parameters travel with it. Ad revenue skips the tables and goes out as a fixed six-item list.
 */
#include "bridges/firebase/FirebaseAnalyticsBridge.h"

#include <utility>

#include "bridges/firebase/FirebaseInitializer.h"
#include "bridges/local/AdFormatDisplayName.h"
#include "bridges/local/LocalServices.h"

namespace Halvorin::Internal {

namespace {

using Parameter = LocalFirebaseAnalytics::Parameter;

// Networks without a case of their own share "Others". AdMob would too, but LogAdRevenue returns
// before it asks for that name.
const char* AdPlatform(AdNetwork network) {
    switch (network) {
        case AdNetwork::AppLovin:
            return "AppLovin";
        case AdNetwork::IronSource:
            return "IronSource";
        default:
            return "Others";
    }
}

}  // namespace

// Entries in both tables must stand in the order of AnalyticsValue's alternatives, since they are
// picked by index(). An entry in the wrong place would make std::get throw std::bad_variant_access
// when a value of that kind is logged.
FirebaseAnalyticsBridge::FirebaseAnalyticsBridge(std::shared_ptr<LocalFirebaseAnalytics> client)
    : _client(client ? std::move(client) : LocalServices::FirebaseAnalytics()) {
    // In a list, every integer goes as a 64-bit integer and every float as a double.
    _parsers = {
        [](const std::string& key, const AnalyticsValue& v) {
            // The list's variant has no bool alternative, so true is stored as 1 and false as 0.
            return Parameter{key, std::int64_t{std::get<bool>(v) ? 1 : 0}};
        },
        [](const std::string& key, const AnalyticsValue& v) {
            return Parameter{key, std::int64_t{std::get<std::int32_t>(v)}};
        },
        [](const std::string& key, const AnalyticsValue& v) {
            return Parameter{key, std::get<std::int64_t>(v)};
        },
        [](const std::string& key, const AnalyticsValue& v) {
            // Widening keeps the float's exact value, so 0.1f shows up as about 0.10000000149 and
            // not as 0.1.
            return Parameter{key, static_cast<double>(std::get<float>(v))};
        },
        [](const std::string& key, const AnalyticsValue& v) {
            return Parameter{key, std::get<double>(v)};
        },
        [](const std::string& key, const AnalyticsValue& v) {
            return Parameter{key, std::get<std::string>(v)};
        },
    };
    // Alone, a bool or 32-bit integer takes the 32-bit call.
    _loggers = {
        [](LocalFirebaseAnalytics& c, const std::string& name, const std::string& key,
           const AnalyticsValue& v) { c.LogEvent(name, key, std::int32_t{std::get<bool>(v)}); },
        [](LocalFirebaseAnalytics& c, const std::string& name, const std::string& key,
           const AnalyticsValue& v) { c.LogEvent(name, key, std::get<std::int32_t>(v)); },
        [](LocalFirebaseAnalytics& c, const std::string& name, const std::string& key,
           const AnalyticsValue& v) { c.LogEvent(name, key, std::get<std::int64_t>(v)); },
        [](LocalFirebaseAnalytics& c, const std::string& name, const std::string& key,
           const AnalyticsValue& v) {
            c.LogEvent(name, key, static_cast<double>(std::get<float>(v)));
        },
        [](LocalFirebaseAnalytics& c, const std::string& name, const std::string& key,
           const AnalyticsValue& v) { c.LogEvent(name, key, std::get<double>(v)); },
        [](LocalFirebaseAnalytics& c, const std::string& name, const std::string& key,
           const AnalyticsValue& v) { c.LogEvent(name, key, std::get<std::string>(v)); },
    };
}

Engine::Task<bool> FirebaseAnalyticsBridge::Initialize() {
    return FirebaseInitializer::Initialize();
}

// A missing name sends the event without parameters, while an empty but present name is still sent
// as the screen name parameter.
void FirebaseAnalyticsBridge::LogScreen(const std::optional<std::string>& name) {
    if (name) {
        _client->LogEvent(LocalFirebaseAnalytics::EventScreenView,
                          LocalFirebaseAnalytics::ParameterScreenName, *name);
    } else {
        _client->LogEvent(LocalFirebaseAnalytics::EventScreenView);
    }
}

void FirebaseAnalyticsBridge::LogEvent(const std::string& name,
                                       const AnalyticsParameters& parameters) {
    if (parameters.Empty()) {
        _client->LogEvent(name);
    } else if (parameters.Size() == 1) {
        const auto& [key, value] = *parameters.begin();
        // A lone std::int32_t 5 reaches the 32-bit overload and is recorded as "int". The same 5
        // beside a second parameter goes through _parsers and becomes a 64-bit item of a
        // "parameters" call.
        _loggers[value.index()](*_client, name, key, value);
    } else {
        std::vector<Parameter> list;
        list.reserve(parameters.Size());
        for (const auto& [key, value] : parameters)
            list.push_back(_parsers[value.index()](key, value));
        _client->LogEvent(name, list);
    }
}

void FirebaseAnalyticsBridge::LogAdRevenue(AdNetwork mediationNetwork,
                                           const std::string& monetizationNetwork, double revenue,
                                           const std::string& currencyCode, AdFormat format,
                                           const std::string& adUnit,
                                           const AnalyticsParameters& /*extraParameters*/) {
    // Returning here keeps an impression from being counted twice, once by the network and once by
    // this event.
    if (mediationNetwork == AdNetwork::AdMob) return;
    _client->LogEvent("ad_impression",
                      std::vector<Parameter>{
                          {"ad_platform", std::string(AdPlatform(mediationNetwork))},
                          {"ad_source", monetizationNetwork},
                          {"ad_unit", adUnit},
                          {"ad_format", std::string(AdFormatDisplayName(format))},
                          {"value", revenue},
                          {"currency", currencyCode},
                      });
}

}  // namespace Halvorin::Internal
