/*
 * Answers typed reads from the remote service's active values and falls back on a second bridge
 * over the built-in defaults. Run has to reach the point where it stores the service before
 * anything is read, because the getters go through Service(), which throws until then. Only a
 * value whose source is Remote and which converts to the wanted type is returned directly.
 */
#include "bridges/remoteconfig/FirebaseRemoteConfigBridge.h"

#include <stdexcept>
#include <utility>

#include "bridges/firebase/FirebaseInitializer.h"
#include "bridges/local/LocalServices.h"
#include "engine/core/Log.h"

namespace Halvorin::Internal {

using Source = LocalRemoteConfigService::ValueSource;

// The defaults bridge is built from the member, not from the parameter, which is already moved
// from; this relies on _defaults being declared first.
FirebaseRemoteConfigBridge::FirebaseRemoteConfigBridge(RemoteConfigDefaults defaults)
    : _defaults(std::move(defaults)), _defaultsBridge(_defaults) {}

Engine::Task<bool> FirebaseRemoteConfigBridge::Initialize() {
    return Run();
}

Engine::Task<bool> FirebaseRemoteConfigBridge::Run() {
    if (!co_await FirebaseInitializer::Initialize()) co_return false;
    std::shared_ptr<LocalRemoteConfigService> config = LocalServices::RemoteConfig();
    // Activating before the new fetch keeps values from changing in mid-run. After a failed fetch
    // the active values stay as they were.
    if (config->LastFetchSucceeded()) co_await config->ActivateAsync();
    co_await config->SetDefaultsAsync(_defaults);
    // Stored before the fetch is awaited, so reads work while it runs and also after it fails.
    _remoteConfig = config;
    co_await config->FetchAsync();
    co_return true;
}

LocalRemoteConfigService& FirebaseRemoteConfigBridge::Service() const {
    if (!_remoteConfig) {
        throw std::logic_error("FirebaseRemoteConfigBridge: read before the service was set up");
    }
    return *_remoteConfig;
}

void FirebaseRemoteConfigBridge::ReportWrongKind(const std::string& key,
                                                 const LocalRemoteConfigService::ConfigValue& value,
                                                 const char* wanted) {
    std::string text = value.StringValue();
    // Longer values are cut to 57 bytes plus three dots, 60 in all.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    // The whole value is part of the mark, so a new bad value for the same key is logged again.
    const std::string report = key + "\n" + wanted + "\n" + value.StringValue();
    if (!_reported.insert(report).second) return;
    Engine::Log::Error("Remote configuration: the value of \"" + key + "\" is not " + wanted +
                       " (\"" + text + "\"); using its default");
}

bool FirebaseRemoteConfigBridge::GetBool(const std::string& key) {
    const auto value = Service().GetValue(key);
    if (value.Source() == Source::Remote) {
        if (const auto b = value.BooleanValue()) return *b;
        ReportWrongKind(key, value, "a bool");
    }
    return _defaultsBridge.GetBool(key);
}

std::int64_t FirebaseRemoteConfigBridge::GetLong(const std::string& key) {
    const auto value = Service().GetValue(key);
    if (value.Source() == Source::Remote) {
        if (const auto l = value.LongValue()) return *l;
        ReportWrongKind(key, value, "an integer");
    }
    return _defaultsBridge.GetLong(key);
}

double FirebaseRemoteConfigBridge::GetDouble(const std::string& key) {
    const auto value = Service().GetValue(key);
    if (value.Source() == Source::Remote) {
        if (const auto d = value.DoubleValue()) return *d;
        ReportWrongKind(key, value, "a number");
    }
    return _defaultsBridge.GetDouble(key);
}

std::string FirebaseRemoteConfigBridge::GetString(const std::string& key) {
    const auto value = Service().GetValue(key);
    if (value.Source() == Source::Remote) return value.StringValue();
    return _defaultsBridge.GetString(key);
}

}  // namespace Halvorin::Internal
