#pragma once

#include <memory>

#include "engine/core/Async.h"
#include "framework/Ads/IAdListener.h"
#include "framework/Ads/IBannerAd.h"
#include "framework/Ads/IFullScreenAd.h"

namespace Halvorin::Internal {

// The ad network's side of the ads manager. A bridge answers a null ad object for every format
// it has no ad unit id for, and wraps every real full-screen ad for automatic loading.
class IAdBridge {
public:
    virtual ~IAdBridge() = default;

    // The listener receives revenue reports once the network is ready; it outlives the bridge.
    virtual Engine::Task<bool> Initialize(IAdListener& listener) = 0;
    // The network's debugging console; completes when it is closed.
    virtual Engine::Task<void> OpenInspector() = 0;
    virtual std::unique_ptr<IBannerAd> CreateBannerAd() = 0;
    virtual std::unique_ptr<IBannerAd> CreateRectAd() = 0;
    virtual std::unique_ptr<IFullScreenAd> CreateAppOpenAd() = 0;
    virtual std::unique_ptr<IFullScreenAd> CreateInterstitialAd() = 0;
    virtual std::unique_ptr<IFullScreenAd> CreateRewardedInterstitialAd() = 0;
    virtual std::unique_ptr<IFullScreenAd> CreateRewardedAd() = 0;
};

}  // namespace Halvorin::Internal
