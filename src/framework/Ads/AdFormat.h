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

// What "track_ad" reports as "ad_format" ("rewarded_interstitial"); "" for the banner formats,
// which are never shown that way.
const char* AdFormatTrackingName(AdFormat format);

// The event logged when a show of the format completes ("conv_rewarded_completed"); "" for the
// banner formats.
const char* AdFormatCompletionEvent(AdFormat format);

}  // namespace Halvorin
