#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// The occasion of a rewarded-interstitial offer: a good start before a level, or a level won.
enum class RewardInterstitialPopupType : int32_t {
    Play = 0,
    Win = 1,
};

std::vector<Engine::EnumName> EnumNames(RewardInterstitialPopupType);

}  // namespace App
