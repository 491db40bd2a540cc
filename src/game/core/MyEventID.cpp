/*
 * Turns an event into its name by using the value as an index into a fixed table.
 */
#include "game/core/MyEventID.h"

#include <array>

namespace App {

std::string_view MyEventIDName(MyEventID id) {
    // Position equals enum value, so the order must follow the enumeration.
    static constexpr std::array<std::string_view, 17> kNames = {
        "Unset",
        "ShowPopupWon",
        "ShowPopupDefeat",
        "ShowPopupRevive",
        "ShowShop",
        "ShowWaveTitle",
        "Revive",
        "Won",
        "UpdateAssets",
        "UpdateLevelBullet",
        "PauseGame",
        "ResumeGame",
        "ActiveSuper",
        "ActiveBomB52",
        "ActivePlayerShield",
        "ActiveSlow",
        "ChangeLanguage",
    };
    const auto index = static_cast<int32_t>(id);
    // With 17 names, 16 gives "ChangeLanguage"; 17 and -1 give "Unknown".
    if (index < 0 || index >= static_cast<int32_t>(kNames.size())) return "Unknown";
    return kNames[static_cast<std::size_t>(index)];
}

}  // namespace App
