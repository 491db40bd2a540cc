/*
 * Reads the game's configuration defaults from JSON and hands them to a Firebase-backed manager,
 * to which initialization and the typed getters are forwarded unchanged. ParseDefaults turns each
 * usable member into a typed default; text that cannot be used gives an empty set, so construction
 * goes on either way.
 */
#include "game/services/GameRemoteConfigManager.h"

#include <nlohmann/json.hpp>

#include "bridges/remoteconfig/FirebaseRemoteConfigManager.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace App {

Halvorin::RemoteConfigDefaults GameRemoteConfigManager::ParseDefaults(
    const std::string& defaultConfigsJson, const std::string& file) {
    Halvorin::RemoteConfigDefaults defaults;
    const std::string origin = "Remote configuration defaults (" + file + ")";
    std::string error;
    const auto parsed = Engine::ParseJson(defaultConfigsJson, origin, &error);
    if (!parsed) {
        Engine::Log::Error(error + "; no key has a default");
        return defaults;
    }
    const nlohmann::json& root = *parsed;
    if (!root.is_object()) {
        Engine::Log::Error(origin + ": not a JSON object; no key has a default");
        return defaults;
    }
    for (auto it = root.begin(); it != root.end(); ++it) {
        const nlohmann::json& value = *it;
        // Quoted for messages only; the defaults are stored under the raw key.
        const std::string key = Engine::QuoteText(it.key());
        if (value.is_string()) {
            defaults[it.key()] = value.get<std::string>();
        } else if (value.is_boolean()) {
            defaults[it.key()] = value.get<bool>();
        } else if (value.is_number_integer()) {
            // Integers are tested before fractions, so 5 is stored as a 64-bit integer and 5.0 as
            // a double. 9223372036854775808, one above the largest signed 64-bit integer, does not
            // fit, and only that key is skipped.
            const auto number = Engine::JsonNumber<std::int64_t>(value);
            if (!number) {
                Engine::Log::Error(origin + ": " + key +
                                   " is too large for an integer; it has no default");
                continue;
            }
            defaults[it.key()] = *number;
        } else if (value.is_number_float()) {
            defaults[it.key()] = value.get<double>();
        } else {
            // Null, arrays and objects end up here, and the loop goes on with the next member.
            Engine::Log::Error(origin + ": " + key + " must be text, a number or a bool, not " +
                               std::string(value.type_name()) + "; it has no default");
        }
    }
    return defaults;
}

// ParseDefaults is static, so it can run here before _manager exists.
GameRemoteConfigManager::GameRemoteConfigManager(const std::string& defaultConfigsJson)
    : _manager(Halvorin::FirebaseRemoteConfigManager::Builder()
                   .SetDefaults(ParseDefaults(defaultConfigsJson))
                   .Build()) {}

// Hands back the manager's own task, so the caller decides whether to wait for it.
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
