#pragma once

#include "engine/core/Async.h"
#include "engine/core/Math.h"
#include "framework/Services/IObserverManager.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"
#include "game/ads/AdObserver.h"
#include "game/tracking/Track.h"

namespace App {

// The game's advertising policy: whether a level start or end shows an interstitial, rewarded
// ads that answer whether the reward was earned, and the menus' banner as an on/off switch.
// Observers hear each time a banner has loaded. Every failure is an answer (false, or a
// finished interstitial request), so callers carry on whatever happened.
class IMultiAdsManager : public virtual Halvorin::IObserverManager<AdObserver> {
public:
    virtual bool IsBannerAdLoaded() const = 0;
    virtual bool IsBannerAdVisible() const = 0;
    // Screen pixels.
    virtual Engine::Vec2 BannerAdSize() const = 0;
    // Completes once the ads manager has started; the network may go on starting after it.
    virtual Engine::Task<void> Initialize() = 0;
    // Each sets the banner on (off) however many opposite requests came before.
    virtual void ShowBannerAd() = 0;
    virtual void HideBannerAd() = 0;
    // Without a category: no music handling, no tracking. No screen uses these two.
    virtual Engine::Task<void> ShowInterstitial() = 0;
    virtual Engine::Task<bool> ShowRewardedVideoAd() = 0;
    // Complete when the interstitial the remote policy asks for has closed, at once when it
    // asks for none.
    virtual Engine::Task<void> ShowInterstitialStartGame() = 0;
    virtual Engine::Task<void> ShowInterstitialEndGame(Track::Category category) = 0;
    // Completes when the interstitial has closed or was refused.
    virtual Engine::Task<void> ShowInterstitial(Track::Category category) = 0;
    // True exactly when the reward was earned.
    virtual Engine::Task<bool> ShowRewardedVideoAd(Track::Category category) = 0;
    virtual Engine::Task<bool> ShowRewardedInterstitial(Track::Category category) = 0;
};

}  // namespace App

template <>
struct Halvorin::ServiceOf<App::IMultiAdsManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute("IMultiAdsManager"); }
};
