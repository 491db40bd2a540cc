/*
 * Supplies the RewardedInterstitial format, used for load requests and revenue reports; how a show
 * ends is decided in the shared base.
 */
#pragma once

#include "bridges/admob/AdMobRewardedFormatAdBridge.h"

namespace Halvorin::Internal {

// A rewarded-interstitial ad unit.
class AdMobRewardedInterstitialAdBridge final : public AdMobRewardedFormatAdBridge {
public:
    using AdMobRewardedFormatAdBridge::AdMobRewardedFormatAdBridge;
    AdFormat Format() const override { return AdFormat::RewardedInterstitial; }
};

}  // namespace Halvorin::Internal
