#pragma once

#include <memory>
#include <string>

#include "engine/core/Async.h"
#include "engine/core/Math.h"
#include "framework/Ads/AdFormat.h"
#include "framework/Ads/IAdsManager.h"
#include "framework/Analytics/IAnalyticsManager.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Services/Implements.h"
#include "framework/Services/ObserverManager.h"
#include "game/ads/IMultiAdsManager.h"

namespace App {

// The game's advertising policy over the framework's ads manager, which it builds over the ad
// network with the game's ad units and the analytics manager given. Whether a level start or end
// shows an interstitial is decided afresh at every request from remote "ads_setting". Around
// every ad it shows with a category it holds the battle music and reports the watch to the
// game's event tracking. Overlapping shows are refused by the ads manager's lock (Capped): a
// rewarded request then answers false and an interstitial request finishes.
class ManagerMultiAds : public Halvorin::ObserverManager<AdObserver>, public IMultiAdsManager {
public:
    static constexpr const char* kAdsSettingKey = "ads_setting";
    // Each banner switch gives up after this many requests (an ads manager whose answer never
    // changes would otherwise hold the game for ever).
    static constexpr int kMaxBannerRequests = 100;
    static constexpr float kInitializeTimeOut = 2;  // seconds

    // The decoded "ads_setting"; a key missing from its JSON object reads false.
    struct AdsSetting {
        bool InterstitialOn = false;
        bool InterstitialStartGame = false;
        bool InterstitialEndGame = false;
        bool InterstitialStartGameLevel1 = false;
        bool InterstitialStartGameLevel2 = false;
        bool InterstitialStartGameLevel3 = false;
        bool InterstitialEndGameLevel1 = false;
        bool InterstitialEndGameLevel2 = false;
        bool InterstitialEndGameLevel3 = false;

        // What applies when "ads_setting" cannot be read: no interstitial when a level starts,
        // one when any level after the third ends.
        static AdsSetting Fallback();
        // False with the reason when the text is not a JSON object of booleans.
        static bool Parse(const std::string& text, AdsSetting& setting, std::string& why);
    };

    // The ad network's application id and ad unit ids: settings of the local ad network
    // (local_services.json), never written in the code. Empty when not configured.
    static std::string AppId();
    static std::string BannerAdId();
    static std::string InterstitalAdId();
    static std::string RewardedInterstitialAdId();
    static std::string RewardedAdId();

    ManagerMultiAds(std::shared_ptr<Halvorin::IAnalyticsManager> analyticsManager,
                    std::shared_ptr<Halvorin::IRemoteConfigManager> remoteConfigManager);
    // Over an ads manager built elsewhere (tests); whoever built it calls OnBannerAdLoaded from
    // its banner-loaded callback.
    ManagerMultiAds(std::shared_ptr<Halvorin::IAdsManager> adsManager,
                    std::shared_ptr<Halvorin::IRemoteConfigManager> remoteConfigManager);
    ~ManagerMultiAds() override;
    ManagerMultiAds(const ManagerMultiAds&) = delete;
    ManagerMultiAds& operator=(const ManagerMultiAds&) = delete;

    bool IsBannerAdLoaded() const override { return _adsManager->IsBannerAdLoaded(); }
    bool IsBannerAdVisible() const override { return _adsManager->IsBannerAdVisible(); }
    Engine::Vec2 BannerAdSize() const override { return _adsManager->BannerAdSize(); }
    Engine::Task<void> Initialize() override;
    void ShowBannerAd() override;
    void HideBannerAd() override;
    Engine::Task<void> ShowInterstitial() override;
    Engine::Task<bool> ShowRewardedVideoAd() override;
    Engine::Task<void> ShowInterstitialStartGame() override;
    Engine::Task<void> ShowInterstitialEndGame(Track::Category category) override;
    Engine::Task<void> ShowInterstitial(Track::Category category) override;
    Engine::Task<bool> ShowRewardedVideoAd(Track::Category category) override;
    Engine::Task<bool> ShowRewardedInterstitial(Track::Category category) override;

    bool IsRewardedAdLoaded() const;
    Engine::Vec2 BannerAdAnchor() const { return _adsManager->BannerAdAnchor(); }
    void SetBannerAdAnchor(Engine::Vec2 value) { _adsManager->SetBannerAdAnchor(value); }
    Engine::Vec2 BannerAdPosition() const { return _adsManager->BannerAdPosition(); }
    void SetBannerAdPosition(Engine::Vec2 value) { _adsManager->SetBannerAdPosition(value); }

    // The policy as remote "ads_setting" has it now; the fallback, with an error line, when it
    // cannot be read or decoded.
    AdsSetting GetAdsSetting() const;

    // The ads manager's banner-loaded callback: tells every observer.
    void OnBannerAdLoaded();

private:
    void SetBannerVisible(bool visible);
    // Reports watch_start, starts the show and holds the music while it runs.
    Engine::Task<bool> ShowTracked(Halvorin::AdFormat format, Track::Category category,
                                   Track::AdFormat trackFormat, bool conversion);

    std::shared_ptr<Halvorin::IRemoteConfigManager> _remoteConfigManager;
    std::shared_ptr<Halvorin::IAnalyticsManager> _analyticsManager;
    std::shared_ptr<Halvorin::IAdsManager> _adsManager;
    bool _reportedOff = false;
};

}  // namespace App

template <>
struct Halvorin::Implements<App::ManagerMultiAds>
    : Halvorin::Interfaces<Halvorin::ObserverManager<AdObserver>, App::IMultiAdsManager> {};
