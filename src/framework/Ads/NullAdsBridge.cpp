/*
 * Answers the ads manager's network calls with tasks that are already complete and fills its slots
 * with inert ad objects.
 */
#include "framework/Ads/NullAdsBridge.h"

#include "framework/Ads/NullBannerAd.h"
#include "framework/Ads/NullFullScreenAd.h"

namespace Halvorin::Internal {

// The listener is dropped, so no revenue is ever reported from here.
Engine::Task<bool> NullAdsBridge::Initialize(IAdListener& /*listener*/) {
    return Engine::FromResult(true);
}

Engine::Task<void> NullAdsBridge::OpenInspector() {
    return Engine::CompletedTask();
}

// Each call makes a new object that the caller owns, so the banner and the rectangle banner keep
// separate visibility and placement.
std::unique_ptr<IBannerAd> NullAdsBridge::CreateBannerAd() {
    return std::make_unique<NullBannerAd>();
}

std::unique_ptr<IBannerAd> NullAdsBridge::CreateRectAd() {
    return std::make_unique<NullBannerAd>();
}

std::unique_ptr<IFullScreenAd> NullAdsBridge::CreateAppOpenAd() {
    return std::make_unique<NullFullScreenAd>();
}

std::unique_ptr<IFullScreenAd> NullAdsBridge::CreateInterstitialAd() {
    return std::make_unique<NullFullScreenAd>();
}

std::unique_ptr<IFullScreenAd> NullAdsBridge::CreateRewardedInterstitialAd() {
    return std::make_unique<NullFullScreenAd>();
}

std::unique_ptr<IFullScreenAd> NullAdsBridge::CreateRewardedAd() {
    return std::make_unique<NullFullScreenAd>();
}

}  // namespace Halvorin::Internal
