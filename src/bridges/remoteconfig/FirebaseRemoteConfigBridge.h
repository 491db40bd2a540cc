#pragma once

#include <memory>
#include <set>
#include <string>

#include "bridges/remoteconfig/LocalRemoteConfigService.h"
#include "framework/RemoteConfig/IRemoteConfigBridge.h"
#include "framework/RemoteConfig/LocalRemoteConfigBridge.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"

namespace Halvorin::Internal {

// Reads from the remote-configuration service. Values fetched in one run are activated at the
// start of the next, then a new fetch starts.
class FirebaseRemoteConfigBridge final : public IRemoteConfigBridge {
public:
    explicit FirebaseRemoteConfigBridge(RemoteConfigDefaults defaults);

    // True once the service is set up and the fetch has finished; false when the shared start-up
    // check fails; the error of any step that fails.
    Engine::Task<bool> Initialize() override;

    // A remote value converted to the kind asked for. A key without a remote value, or whose
    // remote value is not of that kind (reported once), is answered as the defaults answer it.
    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

private:
    // The manager keeps the bridge alive while this runs.
    Engine::Task<bool> Run();
    LocalRemoteConfigService& Service() const;
    void ReportWrongKind(const std::string& key, const LocalRemoteConfigService::ConfigValue& value,
                         const char* wanted);

    const RemoteConfigDefaults _defaults;
    LocalRemoteConfigBridge _defaultsBridge;
    std::shared_ptr<LocalRemoteConfigService> _remoteConfig;
    std::set<std::string> _reported;
};

}  // namespace Halvorin::Internal
