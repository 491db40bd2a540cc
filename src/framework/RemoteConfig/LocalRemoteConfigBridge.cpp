/*
 * Answers configuration reads from a fixed map of defaults. Each getter looks the key up through
 * Find and then tests which kind the variant holds. GetBool converts from the other kinds, while
 * the remaining getters accept their own kind and at most widen it.
 */
#include "framework/RemoteConfig/LocalRemoteConfigBridge.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>
#include <utility>

#include "framework/Services/InvalidCastError.h"

namespace Halvorin::Internal {

namespace {

std::string Lower(std::string text) {
    // tolower is undefined for negative values other than EOF, so the character is taken as
    // unsigned.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

LocalRemoteConfigBridge::LocalRemoteConfigBridge(RemoteConfigDefaults defaults)
    : _defaults(std::move(defaults)) {}

Engine::Task<bool> LocalRemoteConfigBridge::Initialize() {
    return Engine::FromResult(true);
}

const RemoteConfigValue* LocalRemoteConfigBridge::Find(const std::string& key) const {
    const auto found = _defaults.find(key);
    // The pointer leads into the map, which is const, so it stays valid as long as the bridge
    // does.
    return found == _defaults.end() ? nullptr : &found->second;
}

bool LocalRemoteConfigBridge::GetBool(const std::string& key) {
    const RemoteConfigValue* value = Find(key);
    if (value == nullptr) {
        throw std::out_of_range("The remote configuration has no default for \"" + key + "\"");
    }
    if (const auto* b = std::get_if<bool>(value)) return *b;
    if (const auto* i = std::get_if<std::int32_t>(value)) return *i != 0;
    if (const auto* l = std::get_if<std::int64_t>(value)) return *l != 0;
    if (const auto* f = std::get_if<float>(value)) return *f != 0.0f;
    if (const auto* d = std::get_if<double>(value)) return *d != 0.0;
    // The other five kinds are ruled out above, so this get cannot throw. "TRUE" reads as true,
    // but text such as "1" or "yes" ends in the error below.
    const std::string text = Lower(std::get<std::string>(*value));
    if (text == "true") return true;
    if (text == "false") return false;
    throw InvalidCastError(key, "a bool");
}

std::int64_t LocalRemoteConfigBridge::GetLong(const std::string& key) {
    const RemoteConfigValue* value = Find(key);
    if (value != nullptr) {
        // A 32-bit default widens without loss; a bool or a floating-point default is refused, not
        // converted.
        if (const auto* i = std::get_if<std::int32_t>(value)) return *i;
        if (const auto* l = std::get_if<std::int64_t>(value)) return *l;
    }
    throw InvalidCastError(key, "an integer");
}

double LocalRemoteConfigBridge::GetDouble(const std::string& key) {
    const RemoteConfigValue* value = Find(key);
    if (value != nullptr) {
        // Widening keeps the float's own value, so a default of 0.1f reads as about 0.100000001.
        // An integer default such as 5 is refused.
        if (const auto* f = std::get_if<float>(value)) return *f;
        if (const auto* d = std::get_if<double>(value)) return *d;
    }
    throw InvalidCastError(key, "a floating-point number");
}

std::string LocalRemoteConfigBridge::GetString(const std::string& key) {
    const RemoteConfigValue* value = Find(key);
    if (value != nullptr) {
        if (const auto* s = std::get_if<std::string>(value)) return *s;
    }
    throw InvalidCastError(key, "text");
}

}  // namespace Halvorin::Internal
