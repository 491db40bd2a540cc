/*
 * Drives an ads manager from a scene component: Start builds and initializes it, checks the
 * configured format names and launches ShowLoop, a coroutine that shows one format after another.
 * The loop outlives the call that started it, so it holds the component by handle and tests that
 * handle after its waits. It relies on Start having accepted every name and refused an empty list.
 */
#include "bridges/local/LocalAdsShowcase.h"

#include <optional>

#include "bridges/admob/AdMobAdsManager.h"
#include "bridges/local/LocalServices.h"
#include "engine/core/Log.h"

namespace Halvorin {

namespace {

// The names are matched exactly, case included. Banner and Rect have no name here, since they are
// not full-screen formats.
std::optional<AdFormat> FullScreenFormat(const std::string& name) {
    if (name == "appOpen") return AdFormat::AppOpen;
    if (name == "interstitial") return AdFormat::Interstitial;
    if (name == "rewardedInterstitial") return AdFormat::RewardedInterstitial;
    if (name == "rewarded") return AdFormat::Rewarded;
    return std::nullopt;
}

}  // namespace

void LocalAdsShowcase::Fields(Engine::FieldTable<LocalAdsShowcase>& f) {
    f.Field("_formats", &LocalAdsShowcase::_formats)
        .Field("_showAfter", &LocalAdsShowcase::_showAfter)
        .Field("_showEvery", &LocalAdsShowcase::_showEvery)
        .Field("_showBanner", &LocalAdsShowcase::_showBanner)
        .Field("_status", &LocalAdsShowcase::_status);
}

void LocalAdsShowcase::Start() {
    const LocalServiceSettings::Ads& ads = LocalServices::Settings()._ads;
    _manager = AdMobAdsManager::Builder()
                   .SetBannerAdId(ads.Unit(AdFormat::Banner)._adUnitId)
                   .SetRectAdId(ads.Unit(AdFormat::Rect)._adUnitId)
                   .SetAppOpenAdId(ads.Unit(AdFormat::AppOpen)._adUnitId)
                   .SetInterstitialAdId(ads.Unit(AdFormat::Interstitial)._adUnitId)
                   .SetRewardedInterstitialAdId(ads.Unit(AdFormat::RewardedInterstitial)._adUnitId)
                   .SetRewardedAdId(ads.Unit(AdFormat::Rewarded)._adUnitId)
                   .Build();
    _manager->Initialize(2, nullptr);
    if (_showBanner) _manager->SetIsBannerAdVisible(true);
    // All names are checked before anything is shown, because ShowLoop dereferences the optional
    // without a test. One bad name therefore stops every full-screen show, while the banner
    // requested above stays.
    for (const std::string& name : _formats) {
        if (!FullScreenFormat(name)) {
            Engine::Log::Error("LocalAdsShowcase: \"" + name +
                               "\" is not a full-screen format (appOpen, interstitial, "
                               "rewardedInterstitial, rewarded); nothing is shown");
            return;
        }
    }
    // An empty list would make ShowLoop take a remainder by zero.
    if (_formats.empty()) return;
    SetStatus("Waiting for the ad network");
    ShowLoop(this);
}

Engine::Task<void> LocalAdsShowcase::ShowLoop(Engine::Handle<LocalAdsShowcase> self) {
    co_await Engine::Delay(self->_showAfter);
    for (std::size_t next = 0; self; ++next) {
        // A share of its own keeps the manager alive through the await, even when OnDestroy drops
        // the component's share meanwhile.
        std::shared_ptr<IAdsManager> manager = self->_manager;
        // Wraps round the list: with two formats, next = 0, 1, 2 picks entries 0, 1, 0.
        const AdFormat format = *FullScreenFormat(self->_formats[next % self->_formats.size()]);
        self->SetStatus(std::string("Showing ") + AdFormatName(format));
        const AdShowResult result = co_await manager->ShowFullScreenAd(format);
        // The component may have been destroyed while the ad was up, so it is tested before its
        // status is touched.
        if (!self) co_return;
        self->SetStatus(std::string(AdFormatName(format)) + ": " + AdResultName(result.first) +
                        (result.second.empty() ? "" : " (" + result.second + ")"));
        if (self->_showEvery <= 0) co_return;
        co_await Engine::Delay(self->_showEvery);
    }
}

void LocalAdsShowcase::SetStatus(const std::string& text) {
    if (Engine::Text* status = _status.Get()) status->SetText(text);
}

void LocalAdsShowcase::OnDestroy() {
    _manager.reset();
}

}  // namespace Halvorin
