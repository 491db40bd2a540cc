/*
 * Answers the whole advertising interface with constants and already finished tasks, so callers
 * can await a show or read the banner state without checking whether advertising exists. It keeps
 * no state of its own, and the observer side comes from the ObserverManager base.
 */
#pragma once

#include "framework/Services/Implements.h"
#include "framework/Services/ObserverManager.h"
#include "game/ads/IMultiAdsManager.h"

namespace App {

// No ads at all: no banner ever loads, interstitial requests finish at once and rewarded ones
// answer false (no reward). Stands in wherever the policy is not registered.
class NullMultiAdsManager : public Halvorin::ObserverManager<AdObserver>, public IMultiAdsManager {
public:
    bool IsBannerAdLoaded() const override { return false; }
    bool IsBannerAdVisible() const override { return false; }
    Engine::Vec2 BannerAdSize() const override { return {0, 0}; }
    Engine::Task<void> Initialize() override { return Engine::CompletedTask(); }
    // Showing leaves IsBannerAdVisible false, so code must not wait for the banner to appear.
    void ShowBannerAd() override {}
    void HideBannerAd() override {}
    Engine::Task<void> ShowInterstitial() override { return Engine::CompletedTask(); }
    Engine::Task<bool> ShowRewardedVideoAd() override { return Engine::FromResult(false); }
    Engine::Task<void> ShowInterstitialStartGame() override { return Engine::CompletedTask(); }
    Engine::Task<void> ShowInterstitialEndGame(Track::Category) override {
        return Engine::CompletedTask();
    }
    Engine::Task<void> ShowInterstitial(Track::Category) override {
        return Engine::CompletedTask();
    }
    Engine::Task<bool> ShowRewardedVideoAd(Track::Category) override {
        return Engine::FromResult(false);
    }
    Engine::Task<bool> ShowRewardedInterstitial(Track::Category) override {
        return Engine::FromResult(false);
    }
};

}  // namespace App

// Type reads a class's bases from this list, not from the C++ inheritance, so GetInterfaces finds
// IMultiAdsManager through it.
template <>
struct Halvorin::Implements<App::NullMultiAdsManager>
    : Halvorin::Interfaces<Halvorin::ObserverManager<AdObserver>, App::IMultiAdsManager> {};
