/*
 * Maps an ad format to a fixed display name held in a string literal, so callers may keep the
 * pointer.
 */
#include "bridges/local/AdFormatDisplayName.h"

namespace Halvorin {

const char* AdFormatDisplayName(AdFormat format) {
    switch (format) {
        case AdFormat::Banner:
            return "Banner";
        case AdFormat::Rect:
            return "Rect";
        case AdFormat::AppOpen:
            return "App Open";
        case AdFormat::Interstitial:
            return "Interstitial";
        case AdFormat::RewardedInterstitial:
            return "Rewarded Interstitial";
        case AdFormat::Rewarded:
            return "Rewarded";
    }
    // Placed after a switch without a default, so that compilers can still warn about an
    // enumerator that has no case.
    return "Others";
}

}  // namespace Halvorin
