#include "framework/Ads/AdFormat.h"

namespace Halvorin {

const char* AdFormatName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Rect:
            return "Rect";
        case AdFormat::AppOpen:
            return "AppOpen";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::RewardedInterstitial:
            return "RewardedInterstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
    }
    return "Unknown";
}

}  // namespace Halvorin
