#pragma once

#include <memory>
#include <string>
#include <vector>

#include "bridges/admob/IAdMobAdListener.h"
#include "bridges/local/LocalAdNetwork.h"
#include "framework/Ads/IAdBridge.h"
#include "framework/Services/ServiceLocator.h"

namespace Halvorin::Internal {

// The ad network side of the ads manager, over the local ad network. It makes one ad object per
// format that has an ad unit id (full-screen ones wrapped for automatic loading, banners not)
// and a null one for every other, and passes revenue on once the network has started.
class AdMobAdBridge final : public IAdBridge, public IAdMobAdListener {
public:
    // Empty: the format has no ad unit.
    struct AdUnitIds {
        std::string _bannerAdId;
        std::string _rectAdId;
        std::string _appOpenAdId;
        std::string _interstitialAdId;
        std::string _rewardedInterstitialAdId;
        std::string _rewardedAdId;
    };

    // The registry (holding the log manager) is given to every ad object.
    AdMobAdBridge(std::unique_ptr<ServiceLocator> serviceLocator, AdUnitIds ids,
                  bool useAdaptiveBannerAd, std::vector<std::string> testDeviceIds,
                  std::shared_ptr<LocalAdNetwork> network);
    ~AdMobAdBridge() override;
    AdMobAdBridge(const AdMobAdBridge&) = delete;
    AdMobAdBridge& operator=(const AdMobAdBridge&) = delete;

    // Answers true once the network has started, whatever status it reports.
    Engine::Task<bool> Initialize(IAdListener& listener) override;
    Engine::Task<void> OpenInspector() override;
    std::unique_ptr<IBannerAd> CreateBannerAd() override;
    std::unique_ptr<IBannerAd> CreateRectAd() override;
    std::unique_ptr<IFullScreenAd> CreateAppOpenAd() override;
    std::unique_ptr<IFullScreenAd> CreateInterstitialAd() override;
    std::unique_ptr<IFullScreenAd> CreateRewardedInterstitialAd() override;
    std::unique_ptr<IFullScreenAd> CreateRewardedAd() override;

    // Revenue in single precision (value / 1,000,000), from network AdMob with the ad source as
    // the monetization network; dropped while the network has not started.
    void OnAdPaid(std::int64_t value, const std::string& currencyCode, AdFormat format,
                  const std::string& adUnit, const std::string& adSourceName) override;

private:
    template <class Bridge>
    std::unique_ptr<IFullScreenAd> CreateFullScreenAd(const std::string& id);
    std::unique_ptr<IBannerAd> CreateBanner(const std::string& id, bool isAdaptive, bool isRect);

    std::unique_ptr<ServiceLocator> _serviceLocator;
    AdUnitIds _adUnitIds;
    bool _useAdaptiveBannerAd;
    std::vector<std::string> _testDeviceIds;
    IAdListener* _listener = nullptr;
    std::shared_ptr<LocalAdNetwork> _network;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal
