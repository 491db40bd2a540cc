#include "game/rewards/LuckyWheelType.h"

#include <array>

namespace App {

namespace {
constexpr std::array<std::string_view, 8> kNames = {"coin",   "bullet", "super", "gem",
                                                    "shield", "bomb",   "slow",  "heart"};
}  // namespace

std::string_view NameOf(LuckyWheelType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::vector<Engine::EnumName> EnumNames(LuckyWheelType) {
    std::vector<Engine::EnumName> names;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        names.push_back({kNames[i], static_cast<int>(i)});
    return names;
}

}  // namespace App
