#pragma once

#include <cstdint>
#include <string_view>

namespace App {

// The game event bus's events. The values are fixed: they are part of the trace and of screens
// authored against them.
enum class MyEventID : int32_t {
    Unset = 0,
    ShowPopupWon = 1,
    ShowPopupDefeat = 2,
    ShowPopupRevive = 3,
    ShowShop = 4,
    ShowWaveTitle = 5,
    Revive = 6,
    Won = 7,
    UpdateAssets = 8,
    UpdateLevelBullet = 9,
    PauseGame = 10,
    ResumeGame = 11,
    ActiveSuper = 12,
    ActiveBomB52 = 13,
    ActivePlayerShield = 14,
    ActiveSlow = 15,
    ChangeLanguage = 16,
};

// The enumerator's own name ("ShowWaveTitle"); "Unknown" for a value outside the enumeration.
std::string_view MyEventIDName(MyEventID id);

}  // namespace App
