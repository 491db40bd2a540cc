/*
 * Collects ad settings through chained setters and turns them into a ready ads manager. Each
 * setter only stores its argument and returns the same builder, so calls chain in any order and
 * nothing is created before Build. Build then works from the inside out: log manager, service
 * locator, network bridge, and last the manager that owns the bridge. It copies the stored
 * settings, so one builder can build again, and the managers then share whichever analytics, audio
 * and network objects were set.
 */
#include "bridges/admob/AdMobAdsManager.h"

#include <utility>

#include "bridges/admob/AdMobAdBridge.h"
#include "bridges/local/LocalServices.h"
#include "framework/Ads/BaseAdsManager.h"
#include "framework/Analytics/ConsoleAnalyticsManager.h"
#include "framework/Audio/NullAudioManager.h"
#include "framework/Logs/ConsoleLogManager.h"

namespace Halvorin {

using Builder = AdMobAdsManager::Builder;

Builder& Builder::SetBannerAdId(std::string id) {
    _adUnitIds._bannerAdId = std::move(id);
    return *this;
}

Builder& Builder::SetRectAdId(std::string id) {
    _adUnitIds._rectAdId = std::move(id);
    return *this;
}

Builder& Builder::SetAppOpenAdId(std::string id) {
    _adUnitIds._appOpenAdId = std::move(id);
    return *this;
}

Builder& Builder::SetInterstitialAdId(std::string id) {
    _adUnitIds._interstitialAdId = std::move(id);
    return *this;
}

Builder& Builder::SetRewardedInterstitialAdId(std::string id) {
    _adUnitIds._rewardedInterstitialAdId = std::move(id);
    return *this;
}

Builder& Builder::SetRewardedAdId(std::string id) {
    _adUnitIds._rewardedAdId = std::move(id);
    return *this;
}

Builder& Builder::SetUseAdaptiveBannerAd(bool value) {
    _useAdaptiveBannerAd = value;
    return *this;
}

Builder& Builder::SetBannerAdLoadedCallback(std::function<void()> callback) {
    _bannerAdLoadedCallback = std::move(callback);
    return *this;
}

Builder& Builder::SetTestDeviceIds(std::vector<std::string> ids) {
    _testDeviceIds = std::move(ids);
    return *this;
}

Builder& Builder::SetAnalyticsManager(std::shared_ptr<IAnalyticsManager> manager) {
    _analyticsManager = std::move(manager);
    return *this;
}

Builder& Builder::SetAudioManager(std::shared_ptr<IAudioManager> manager) {
    _audioManager = std::move(manager);
    return *this;
}

Builder& Builder::SetNetwork(std::shared_ptr<LocalAdNetwork> network) {
    _network = std::move(network);
    return *this;
}

std::shared_ptr<IAdsManager> Builder::Build() const {
    auto logManager = std::make_shared<ConsoleLogManager>();
    // The console answers at once; without a start its lines would queue for ever, unseen.
    logManager->Initialize(0);
    auto serviceLocator = std::make_unique<ServiceLocator>();
    serviceLocator->Provide(logManager);
    // The locator is moved away here, so the log manager has to be provided before this call. The
    // fallback network is looked up now, at build time, not when the builder is made.
    auto bridge = std::make_unique<Internal::AdMobAdBridge>(
        std::move(serviceLocator), _adUnitIds, _useAdaptiveBannerAd, _testDeviceIds,
        _network ? _network : LocalServices::AdNetwork());
    // A default is made in a local copy and never stored back: two builds without an analytics
    // manager get two separate console ones.
    std::shared_ptr<IAnalyticsManager> analytics = _analyticsManager;
    if (!analytics) analytics = std::make_shared<ConsoleAnalyticsManager>();
    std::shared_ptr<IAudioManager> audio = _audioManager;
    if (!audio) audio = std::make_shared<NullAudioManager>();
    return std::make_shared<Internal::BaseAdsManager>(std::move(bridge), _bannerAdLoadedCallback,
                                                      std::move(analytics), std::move(audio));
}

}  // namespace Halvorin
