#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bridges/admob/AdMobAdBridge.h"
#include "bridges/local/LocalAdNetwork.h"
#include "framework/Ads/IAdsManager.h"
#include "framework/Analytics/IAnalyticsManager.h"
#include "framework/Audio/IAudioManager.h"

namespace Halvorin {

// Builds the ads manager over the ad network. Every setting is optional: a format without an ad
// unit id (a setting of the build, never in the source) has no ad.
class AdMobAdsManager {
public:
    class Builder {
    public:
        Builder& SetBannerAdId(std::string id);
        Builder& SetRectAdId(std::string id);
        Builder& SetAppOpenAdId(std::string id);
        Builder& SetInterstitialAdId(std::string id);
        Builder& SetRewardedInterstitialAdId(std::string id);
        Builder& SetRewardedAdId(std::string id);
        Builder& SetUseAdaptiveBannerAd(bool value);
        // Runs each time the banner loads.
        Builder& SetBannerAdLoadedCallback(std::function<void()> callback);
        Builder& SetTestDeviceIds(std::vector<std::string> ids);
        // A console analytics manager when none is given.
        Builder& SetAnalyticsManager(std::shared_ptr<IAnalyticsManager> manager);
        // A null audio manager when none is given: the muting during ads then does nothing.
        Builder& SetAudioManager(std::shared_ptr<IAudioManager> manager);
        // The network installed with the local services when none is given.
        Builder& SetNetwork(std::shared_ptr<LocalAdNetwork> network);

        std::shared_ptr<IAdsManager> Build() const;

    private:
        Internal::AdMobAdBridge::AdUnitIds _adUnitIds;
        bool _useAdaptiveBannerAd = false;
        std::function<void()> _bannerAdLoadedCallback;
        std::vector<std::string> _testDeviceIds;
        std::shared_ptr<IAnalyticsManager> _analyticsManager;
        std::shared_ptr<IAudioManager> _audioManager;
        std::shared_ptr<LocalAdNetwork> _network;
    };
};

}  // namespace Halvorin
