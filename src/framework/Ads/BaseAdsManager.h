#pragma once

#include <functional>
#include <map>
#include <memory>

#include "framework/Ads/IAdBridge.h"
#include "framework/Ads/IAdListener.h"
#include "framework/Ads/IAdsManager.h"
#include "framework/Analytics/IAnalyticsManager.h"
#include "framework/Audio/IAudioManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin::Internal {

// The ads manager over one network bridge. It owns the ad objects the bridge makes: the banner,
// the rectangle banner and the four full-screen formats.
//
// Shows: one at a time. A show holds the ad lock from its start until one second (real time)
// after it ends; a show asked for meanwhile answers (Capped, "Capped"). While an ad is up the
// audio manager's music and sound are off and the block dialog is over the game; both are put
// back however the show ended. Every show answered is reported as "track_ad" (after the format's
// completion event when it completed), except a lock refusal while another ad is on screen.
//
// Every wait here runs in real time, so that a show from the paused battle (time scale 0) ends.
class BaseAdsManager : public IAdsManager, public IAdListener {
public:
    // The banner-loaded callback (optional) runs each time the network banner loads.
    BaseAdsManager(std::unique_ptr<IAdBridge> bridge, std::function<void()> bannerAdLoadedCallback,
                   std::shared_ptr<IAnalyticsManager> analyticsManager,
                   std::shared_ptr<IAudioManager> audioManager);
    ~BaseAdsManager() override;
    BaseAdsManager(const BaseAdsManager&) = delete;
    BaseAdsManager& operator=(const BaseAdsManager&) = delete;

    bool IsBannerAdLoaded() const override { return _bannerAd->IsLoaded(); }
    bool IsBannerAdVisible() const override { return _bannerAd->IsVisible(); }
    void SetIsBannerAdVisible(bool value) override { _bannerAd->SetIsVisible(value); }
    AdPosition BannerAdRelativePosition() const override { return _bannerAd->RelativePosition(); }
    void SetBannerAdRelativePosition(AdPosition value) override {
        _bannerAd->SetRelativePosition(value);
    }
    Engine::Vec2 BannerAdPosition() const override { return _bannerAd->Position(); }
    void SetBannerAdPosition(Engine::Vec2 value) override { _bannerAd->SetPosition(value); }
    Engine::Vec2 BannerAdAnchor() const override { return _bannerAd->Anchor(); }
    void SetBannerAdAnchor(Engine::Vec2 value) override { _bannerAd->SetAnchor(value); }
    Engine::Vec2 BannerAdSize() const override { return _bannerAd->Size(); }

    bool IsRectAdLoaded() const override { return _rectAd->IsLoaded(); }
    bool IsRectAdVisible() const override { return _rectAd->IsVisible(); }
    void SetIsRectAdVisible(bool value) override { _rectAd->SetIsVisible(value); }
    Engine::Vec2 RectAdPosition() const override { return _rectAd->Position(); }
    void SetRectAdPosition(Engine::Vec2 value) override { _rectAd->SetPosition(value); }
    Engine::Vec2 RectAdAnchor() const override { return _rectAd->Anchor(); }
    void SetRectAdAnchor(Engine::Vec2 value) override { _rectAd->SetAnchor(value); }
    Engine::Vec2 RectAdSize() const override { return _rectAd->Size(); }

    // Completes as soon as the first of these ends: the network's start (which then initialises
    // every ad), the time limit, the analytics manager's start, the audio manager's start. The
    // callback hears the first answer of the first two only, once.
    Engine::Task<void> Initialize(float timeOut, std::function<void(bool)> callback) override;
    Engine::Task<void> OpenInspector() override;
    bool IsAdLoaded(AdFormat format) const override;
    Engine::Task<AdShowResult> ShowFullScreenAd(AdFormat format) override;

    // Revenue goes to the analytics manager unchanged.
    void OnAdPaid(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                  double revenue, const std::string& currencyCode, AdFormat format,
                  const std::string& adUnit) override;

    bool IsAdLocked() const { return _adLocker; }
    bool IsDisplayingAd() const { return _isDisplayingAd; }

private:
    struct InitializeAnswer;

    IFullScreenAd& FullScreenAd(AdFormat format) const;
    Engine::Task<AdShowResult> InnerShow(AdFormat format);
    void Report(AdFormat format, const AdShowResult& result);
    static Engine::Task<void> InitializeNetwork(BaseAdsManager* self, std::weak_ptr<int> alive,
                                                std::shared_ptr<InitializeAnswer> answer);
    static Engine::Task<void> TimeOut(float timeOut, std::shared_ptr<InitializeAnswer> answer);
    static Engine::Task<void> ReleaseLockLater(BaseAdsManager* self, std::weak_ptr<int> alive);

    std::unique_ptr<IAdBridge> _bridge;
    std::shared_ptr<IAnalyticsManager> _analyticsManager;
    std::shared_ptr<IAudioManager> _audioManager;
    std::unique_ptr<IBannerAd> _bannerAd;
    std::unique_ptr<IBannerAd> _rectAd;
    std::map<AdFormat, std::unique_ptr<IFullScreenAd>> _fullScreenAds;
    Engine::Task<void> _initializer;
    bool _adLocker = false;
    bool _isDisplayingAd = false;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal

template <>
struct Halvorin::Implements<Halvorin::Internal::BaseAdsManager>
    : Interfaces<IAdsManager, Internal::IAdListener> {};
