/*
 * Maps a ship's rank to its letter; a value outside the enumeration reads as the lowest rank, C.
 */
#include "game/progress/ShipRank.h"

namespace App {

std::string_view ShipRankName(ShipRank rank) {
    switch (rank) {
        case ShipRank::C:
            return "C";
        case ShipRank::B:
            return "B";
        case ShipRank::A:
            return "A";
        case ShipRank::S:
            return "S";
    }
    return "C";
}

}  // namespace App
