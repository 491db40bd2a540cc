#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <stdexcept>

namespace App {

// One volley of a gun, as data: its bullet rows in the order the bullets are made. A row places
// a bullet (x, y) from the ship body and bends its 30-unit path sideways by dx; a row with x = 0
// is the single centre bullet, any other a mirrored pair, (+x, +dx) then (-x, -dx).
//
//   constexpr Volley kLevel3 = {{.x = 0.1f, .y = 0.54f, .dx = 0.9f}, {.y = 0.6f}};
struct Volley {
    struct Row {
        float x = 0;   // units right of the body; 0: one bullet, otherwise a mirrored pair
        float y = 0;   // units above the body
        float dx = 0;  // units the path drifts right over its length
    };
    static constexpr std::size_t kMaxRows = 5;

    std::array<Row, kMaxRows> rows{};
    std::size_t count = 0;

    constexpr Volley(std::initializer_list<Row> list) {
        if (list.size() > kMaxRows) throw std::length_error("a volley has at most five rows");
        for (const Row& row : list)
            rows[count++] = row;
    }

    constexpr int Bullets() const {
        int bullets = 0;
        for (std::size_t i = 0; i < count; ++i)
            bullets += rows[i].x == 0 ? 1 : 2;
        return bullets;
    }
};

// A gun's ten volleys, level 1 first.
using VolleyTable = std::array<Volley, 10>;

// Volley level n has n bullets; a table that breaks this does not compile (static_assert).
constexpr bool EveryLevelHasItsBullets(const VolleyTable& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].Bullets() != static_cast<int>(i) + 1) return false;
    }
    return true;
}

}  // namespace App
