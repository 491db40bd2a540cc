/*
 * Stands in for an attribution service by recording its calls in a local file and, while a trace
 * is open, in the trace too. The setters only store state, which StartSDK records once its
 * simulated wait succeeds. Events, ad revenue and the start record all end in Write.
 */
#include "bridges/appsflyer/LocalAppsFlyer.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <stdexcept>

#include "bridges/local/LocalAnswer.h"
#include "engine/core/Trace.h"

namespace Halvorin {

namespace {

bool IsWellFormedKey(const std::string& key) {
    // The parameter is an unsigned char because std::isalnum is undefined for negative values. A
    // key of 20 letters fails on length alone.
    return key.size() == 21 && std::all_of(key.begin(), key.end(),
                                           [](unsigned char c) { return std::isalnum(c) != 0; });
}

nlohmann::ordered_json ToJson(const LocalAppsFlyer::StringMap& values) {
    // Starting from an explicit object makes an empty list come out as {} and not null. A repeated
    // name keeps its first place but takes the last value.
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [key, value] : values)
        json[key] = value;
    return json;
}

// Takes everything by value and no pointer to the client, so the wait can outlast the client;
// onStarted runs only if the client is still there.
Engine::Task<void> Start(LocalServiceSettings::Behaviour behaviour, bool keyIsWellFormed,
                         std::weak_ptr<int> alive, std::function<void()> onStarted) {
    co_await LocalAnswer::Wait(behaviour, "The attribution start");
    // The message must not quote the key.
    if (!keyIsWellFormed) {
        throw std::runtime_error(
            "The attribution start failed: the developer key is not 21 letters and digits");
    }
    if (!alive.expired()) onStarted();
}

}  // namespace

LocalAppsFlyer::LocalAppsFlyer(const std::string& dataDir,
                               LocalServiceSettings::Behaviour startBehaviour)
    : _file(dataDir, FileName), _startBehaviour(startBehaviour) {}

void LocalAppsFlyer::InitSDK(const std::string& devKey, const std::string& appId) {
    _devKey = devKey;
    _appId = appId;
}

void LocalAppsFlyer::SetIsDebug(bool isDebug) {
    _isDebug = isDebug;
}

void LocalAppsFlyer::StartAdRevenue() {
    _adRevenue = true;
}

void LocalAppsFlyer::SetAdRevenueIsDebug(bool isDebug) {
    _adRevenueIsDebug = isDebug;
}

Engine::Task<void> LocalAppsFlyer::StartSDK() {
    // The key is judged when this is called, so a later InitSDK does not change the outcome. The
    // app id and the flags are read only after the wait, with the values they have then. The key
    // itself is not recorded.
    return Start(_startBehaviour, IsWellFormedKey(_devKey), _lifetime, [this] {
        _started = true;
        Write("start",
              {{"call", "start"},
               {"appId", _appId},
               {"isDebug", _isDebug},
               {"adRevenue", _adRevenue},
               {"adRevenueIsDebug", _adRevenueIsDebug}},
              {{"appId", _appId}});
    });
}

void LocalAppsFlyer::SendEvent(const std::string& name, const StringMap& values) {
    const nlohmann::ordered_json params = ToJson(values);
    // Written whether or not the start has finished, since callers need not wait for it.
    Write(name, {{"call", "event"}, {"event", name}, {"values", params}}, params);
}

void LocalAppsFlyer::LogAdRevenue(const std::string& monetizationNetwork, int mediationNetwork,
                                  double revenue, const std::string& currencyCode,
                                  const StringMap& additionalParameters) {
    const nlohmann::ordered_json additional = ToJson(additionalParameters);
    const nlohmann::ordered_json params = {{"monetizationNetwork", monetizationNetwork},
                                           {"mediationNetwork", mediationNetwork},
                                           {"revenue", revenue},
                                           {"currency", currencyCode},
                                           {"additional", additional}};
    // The file line is flat, with the call name first and the revenue fields after it; the trace
    // gets the same fields without the call name.
    nlohmann::ordered_json line = {{"call", "ad_revenue"}};
    for (auto it = params.begin(); it != params.end(); ++it)
        line[it.key()] = it.value();
    Write("ad_revenue", line, params);
}

void LocalAppsFlyer::Write(const std::string& traceName, nlohmann::ordered_json line,
                           const nlohmann::ordered_json& params) {
    _file.Append(line);
    if (!Engine::Trace::IsOpen()) return;
    // Converting to plain json sorts the parameters by name in the trace, while the file line
    // keeps the order they were given in.
    Engine::Trace::Write("analytics", traceName,
                         {{"backend", "attribution"}, {"params", nlohmann::json(params)}});
}

}  // namespace Halvorin
