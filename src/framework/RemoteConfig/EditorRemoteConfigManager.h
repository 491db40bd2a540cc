#pragma once

#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/RemoteConfig/LocalRemoteConfigBridge.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"
#include "framework/Services/Implements.h"

namespace Halvorin {

// A remote-configuration manager for running without the remote service: every read comes from
// the defaults given.
class EditorRemoteConfigManager final : public IRemoteConfigManager {
public:
    explicit EditorRemoteConfigManager(RemoteConfigDefaults defaultConfigs);

    Engine::Task<void> Initialize(float timeOut) override;  // completes at once

    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

private:
    Internal::LocalRemoteConfigBridge _bridge;
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::EditorRemoteConfigManager>
    : Interfaces<IRemoteConfigManager> {};
