#pragma once

#include <memory>
#include <string>

#include "framework/RemoteConfig/BaseRemoteConfigManager.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"
#include "framework/Services/Implements.h"

namespace App {

// The game's remote configuration: the remote service, with the defaults text shipped with the
// game (a JSON object, one member per key) as the local defaults.
class GameRemoteConfigManager final : public Halvorin::IRemoteConfigManager {
public:
    // Defaults text that is not a JSON object, or a member that is not text, a number or a bool,
    // is reported with an error naming it and left out; the other members are kept.
    explicit GameRemoteConfigManager(const std::string& defaultConfigsJson);

    Engine::Task<void> Initialize(float timeOut) override;
    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    // `file` names the text in messages.
    static Halvorin::RemoteConfigDefaults ParseDefaults(const std::string& defaultConfigsJson,
                                                        const std::string& file = kDefaultsFile);

    // The defaults text shipped with the game.
    static constexpr const char* kDefaultsResource = "Json/remote_config_defaults";
    static constexpr const char* kDefaultsFile = "Json/remote_config_defaults.json";

private:
    std::shared_ptr<Halvorin::Internal::BaseRemoteConfigManager> _manager;
};

}  // namespace App

template <>
struct Halvorin::Implements<App::GameRemoteConfigManager> : Interfaces<IRemoteConfigManager> {};
