#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace Halvorin {

// A remote-configuration default: text, an integer, a floating-point number or a bool.
using RemoteConfigValue =
    std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;

// Defaults by key.
using RemoteConfigDefaults = std::map<std::string, RemoteConfigValue>;

}  // namespace Halvorin
