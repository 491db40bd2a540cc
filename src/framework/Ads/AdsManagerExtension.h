/*
 * Offers static shorthands for showing full-screen ads through any IAdsManager. They keep no
 * state, and the manager passed in does all the work.
 */
#pragma once

#include "framework/Ads/IAdsManager.h"

namespace Halvorin {

// One call per full-screen format.
class AdsManagerExtension {
public:
    static Engine::Task<AdShowResult> ShowAppOpenAd(IAdsManager& manager);
    static Engine::Task<AdShowResult> ShowInterstitialAd(IAdsManager& manager);
    static Engine::Task<AdShowResult> ShowRewardedInterstitialAd(IAdsManager& manager);
    static Engine::Task<AdShowResult> ShowRewardedAd(IAdsManager& manager);
};

}  // namespace Halvorin
