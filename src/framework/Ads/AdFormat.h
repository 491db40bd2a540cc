#pragma once

namespace Halvorin {

// The ad formats. The values are fixed: analytics and the ad network bridge pass them on.
enum class AdFormat {
    Banner = 0,
    Rect = 1,
    AppOpen = 2,
    Interstitial = 3,
    RewardedInterstitial = 4,
    Rewarded = 5,
};

// The enumerator's own name ("RewardedInterstitial"); "Unknown" for a value outside the list.
const char* AdFormatName(AdFormat format);

}  // namespace Halvorin
