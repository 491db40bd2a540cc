#pragma once

#include "framework/Ads/IAdBridge.h"

namespace Halvorin::Internal {

// A network with nothing configured: ready at once, and a null ad in every slot.
class NullAdsBridge final : public IAdBridge {
public:
    Engine::Task<bool> Initialize(IAdListener& listener) override;
    Engine::Task<void> OpenInspector() override;
    std::unique_ptr<IBannerAd> CreateBannerAd() override;
    std::unique_ptr<IBannerAd> CreateRectAd() override;
    std::unique_ptr<IFullScreenAd> CreateAppOpenAd() override;
    std::unique_ptr<IFullScreenAd> CreateInterstitialAd() override;
    std::unique_ptr<IFullScreenAd> CreateRewardedInterstitialAd() override;
    std::unique_ptr<IFullScreenAd> CreateRewardedAd() override;
};

}  // namespace Halvorin::Internal
