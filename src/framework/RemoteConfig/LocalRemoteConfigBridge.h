#pragma once

#include "framework/RemoteConfig/IRemoteConfigBridge.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"

namespace Halvorin::Internal {

// Remote-configuration reads answered from the local defaults, each as the kind it was given:
// asking for another kind, or for a key without a default, raises an InvalidCastError naming the
// key (a missing key asked for as a bool raises std::out_of_range).
class LocalRemoteConfigBridge final : public IRemoteConfigBridge {
public:
    explicit LocalRemoteConfigBridge(RemoteConfigDefaults defaults);

    Engine::Task<bool> Initialize() override;  // true at once
    // A bool as it is; numbers as "not zero"; text "true" or "false" in any case.
    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

private:
    const RemoteConfigValue* Find(const std::string& key) const;

    const RemoteConfigDefaults _defaults;
};

}  // namespace Halvorin::Internal
