#pragma once

#include <array>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// Names of an enumeration whose values run 0, 1, 2... in the order of `names`.
class EnumText {
public:
    // The name of a value; "Unknown" for one outside the enumeration.
    template <class E, std::size_t N>
    static std::string_view NameOf(const std::array<std::string_view, N>& names, E value) {
        const auto i = static_cast<std::size_t>(value);
        return i < N ? names[i] : std::string_view("Unknown");
    }

    // For authored fields: every name with its value.
    template <std::size_t N>
    static std::vector<Engine::EnumName> Names(const std::array<std::string_view, N>& names) {
        std::vector<Engine::EnumName> list;
        list.reserve(N);
        for (std::size_t i = 0; i < N; ++i)
            list.push_back({names[i], static_cast<int>(i)});
        return list;
    }
};

}  // namespace App
