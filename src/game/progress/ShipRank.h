#pragma once

#include <cstdint>
#include <string_view>

namespace App {

// A ship's rank, shown by its name.
enum class ShipRank : int32_t {
    C = 0,
    B = 1,
    A = 2,
    S = 3,
};

std::string_view ShipRankName(ShipRank rank);

}  // namespace App
