#include "game/rewards/HourlyGiftType.h"

#include <array>

namespace App {

namespace {
constexpr std::array<std::string_view, 4> kNames = {"coin", "heart", "gem", "slow"};
}  // namespace

std::string_view NameOf(HourlyGiftType type) {
    const auto i = static_cast<std::size_t>(type);
    return i < kNames.size() ? kNames[i] : std::string_view("Unknown");
}

std::vector<Engine::EnumName> EnumNames(HourlyGiftType) {
    std::vector<Engine::EnumName> names;
    for (std::size_t i = 0; i < kNames.size(); ++i)
        names.push_back({kNames[i], static_cast<int>(i)});
    return names;
}

}  // namespace App
