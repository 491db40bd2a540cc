/*
 * Maps ad formats to string literals for traces and analytics. The switches have no default, so
 * compilers that check enum switches can point out a format added without a name. Values outside
 * the enum, possible through a cast, fall through to the final return.
 */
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

const char* AdFormatTrackingName(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "app_open";
        case AdFormat::Interstitial:
            return "interstitial";
        case AdFormat::RewardedInterstitial:
            return "rewarded_interstitial";
        case AdFormat::Rewarded:
            return "rewarded";
        // Listed rather than left to a default, so the switch still covers the whole enum.
        case AdFormat::Banner:
        case AdFormat::Rect:
            break;
    }
    return "";
}

const char* AdFormatCompletionEvent(AdFormat format) {
    switch (format) {
        case AdFormat::AppOpen:
            return "conv_app_open_completed";
        case AdFormat::Interstitial:
            return "conv_interstitial_completed";
        // The word order differs from the tracking name: "interstitial_rewarded" here,
        // "rewarded_interstitial" there. One string therefore can't be built from the other.
        case AdFormat::RewardedInterstitial:
            return "conv_interstitial_rewarded_completed";
        case AdFormat::Rewarded:
            return "conv_rewarded_completed";
        case AdFormat::Banner:
        case AdFormat::Rect:
            break;
    }
    return "";
}

}  // namespace Halvorin
