/*
 * Forwards each call to ShowFullScreenAd with the format fixed, and hands back the manager's own
 * task. Locking, muting and reporting thus stay in the manager, and the outcome is the same as
 * calling it directly.
 */
#include "framework/Ads/AdsManagerExtension.h"

namespace Halvorin {

Engine::Task<AdShowResult> AdsManagerExtension::ShowAppOpenAd(IAdsManager& manager) {
    return manager.ShowFullScreenAd(AdFormat::AppOpen);
}

Engine::Task<AdShowResult> AdsManagerExtension::ShowInterstitialAd(IAdsManager& manager) {
    return manager.ShowFullScreenAd(AdFormat::Interstitial);
}

Engine::Task<AdShowResult> AdsManagerExtension::ShowRewardedInterstitialAd(IAdsManager& manager) {
    return manager.ShowFullScreenAd(AdFormat::RewardedInterstitial);
}

Engine::Task<AdShowResult> AdsManagerExtension::ShowRewardedAd(IAdsManager& manager) {
    return manager.ShowFullScreenAd(AdFormat::Rewarded);
}

}  // namespace Halvorin
