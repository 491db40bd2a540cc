/*
 * Lists the occasion names in enum order; the unnamed parameter only selects the overload.
 */
#include "game/screens/intro/RewardInterstitialPopupType.h"

#include "game/core/EnumText.h"

namespace App {

std::vector<Engine::EnumName> EnumNames(RewardInterstitialPopupType) {
    static constexpr std::array<std::string_view, 2> kNames = {"Play", "Win"};
    return EnumText::Names(kNames);
}

}  // namespace App
