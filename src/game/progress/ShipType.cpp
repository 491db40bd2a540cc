/*
 * Converts ship types to and from their names through one table, whose order must match the
 * enumerator values because the value is the index.
 */
#include "game/progress/ShipType.h"

#include <array>

namespace App {

namespace {
constexpr std::array<std::string_view, 3> kNames = {"Tinker", "Thunder", "Hammer"};
}

std::string_view ShipTypeName(ShipType type) {
    const auto i = static_cast<int32_t>(type);
    // The range check keeps a bad value, such as -1 or 3, from indexing outside the table.
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<std::size_t>(i)]
                                                             : std::string_view("Unknown");
}

std::optional<ShipType> ParseShipType(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) return static_cast<ShipType>(i);
    }
    return std::nullopt;
}

std::vector<Engine::EnumName> EnumNames(ShipType) {
    return {{kNames[0], 0}, {kNames[1], 1}, {kNames[2], 2}};
}

}  // namespace App
