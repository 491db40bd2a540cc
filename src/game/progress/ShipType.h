#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// The three ships; the name is part of the saved keys ("levelDamageHammer").
enum class ShipType : int32_t {
    Tinker = 0,
    Thunder = 1,
    Hammer = 2,
};

std::string_view ShipTypeName(ShipType type);
std::optional<ShipType> ParseShipType(std::string_view name);
// For authored fields ("_shipType": "Hammer").
std::vector<Engine::EnumName> EnumNames(ShipType);

}  // namespace App
