#include "game/services/GameRemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include "bridges/remoteconfig/FirebaseRemoteConfigManager.h"
#include "engine/core/Log.h"

namespace App {

Halvorin::RemoteConfigDefaults GameRemoteConfigManager::ParseDefaults(
    const std::string& defaultConfigsJson) {
    Halvorin::RemoteConfigDefaults defaults;
    nlohmann::json root;
    try {
        root = nlohmann::json::parse(defaultConfigsJson);
    } catch (const nlohmann::json::parse_error& e) {
        Engine::Log::Error(std::string("Remote configuration defaults: not valid JSON (") +
                           e.what() + "); no key has a default");
        return defaults;
    }
    if (!root.is_object()) {
        Engine::Log::Error(
            "Remote configuration defaults: not a JSON object; no key has a default");
        return defaults;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json& value = *it;
        if (value.is_string()) {
            defaults[it.key()] = value.get<std::string>();
        } else if (value.is_boolean()) {
            defaults[it.key()] = value.get<bool>();
        } else if (value.is_number_integer()) {
            if (value.is_number_unsigned() &&
                value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX)) {
                Engine::Log::Error("Remote configuration defaults: \"" + it.key() +
                                   "\" is too large for an integer; it has no default");
                continue;
            }
            defaults[it.key()] = value.get<std::int64_t>();
        } else if (value.is_number_float()) {
            defaults[it.key()] = value.get<double>();
        } else {
            Engine::Log::Error("Remote configuration defaults: \"" + it.key() +
                               "\" must be text, a number or a bool, not " +
                               std::string(value.type_name()) + "; it has no default");
        }
    }
    return defaults;
}

GameRemoteConfigManager::GameRemoteConfigManager(const std::string& defaultConfigsJson)
    : _manager(Halvorin::FirebaseRemoteConfigManager::Builder()
                   .SetDefaults(ParseDefaults(defaultConfigsJson))
                   .Build()) {}

Engine::Task<void> GameRemoteConfigManager::Initialize(float timeOut) {
    return _manager->Initialize(timeOut);
}

bool GameRemoteConfigManager::GetBool(const std::string& key) {
    return _manager->GetBool(key);
}

std::int64_t GameRemoteConfigManager::GetLong(const std::string& key) {
    return _manager->GetLong(key);
}

double GameRemoteConfigManager::GetDouble(const std::string& key) {
    return _manager->GetDouble(key);
}

std::string GameRemoteConfigManager::GetString(const std::string& key) {
    return _manager->GetString(key);
}

}  // namespace App
