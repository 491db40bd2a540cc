/*
 * Creates the ads through the bridge, initialises them, and shows full-screen ads one at a time.
 * ShowFullScreenAd traces and reports a request, while InnerShow takes the lock, mutes the audio,
 * awaits the ad and restores the audio. Two flags track a show: _isDisplayingAd drops when it
 * ends, _adLocker about a second later, and that gap decides which refusals reach analytics.
 * Coroutines that use the manager after a wait first check _lifetime, as it may have been
 * destroyed meanwhile.
 */
#include "framework/Ads/BaseAdsManager.h"

#include <exception>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "framework/Ads/AdTrace.h"
#include "framework/Scenes/BlockDialog.h"
#include "framework/Services/InitializeWithTimeOut.h"

namespace Halvorin::Internal {

// The initialisation's callback, called once with whichever answer comes first.
struct BaseAdsManager::InitializeAnswer {
    std::function<void(bool)> callback;
    bool answered = false;

    void Give(bool ready) {
        if (answered) return;
        // Set before the call, so a callback that leads back here can't be run twice.
        answered = true;
        if (callback) callback(ready);
    }
};

BaseAdsManager::BaseAdsManager(std::unique_ptr<IAdBridge> bridge,
                               std::function<void()> bannerAdLoadedCallback,
                               std::shared_ptr<IAnalyticsManager> analyticsManager,
                               std::shared_ptr<IAudioManager> audioManager)
    : _bridge(std::move(bridge)),
      _analyticsManager(std::move(analyticsManager)),
      _audioManager(std::move(audioManager)) {
    // The three dependencies are checked before any ad is created, since later code uses them
    // without null checks.
    if (!_bridge) throw std::invalid_argument("BaseAdsManager: no bridge");
    if (!_analyticsManager) throw std::invalid_argument("BaseAdsManager: no analytics manager");
    if (!_audioManager) throw std::invalid_argument("BaseAdsManager: no audio manager");
    _bannerAd = _bridge->CreateBannerAd();
    if (bannerAdLoadedCallback) {
        AdObserver observer;
        observer.OnLoaded = std::move(bannerAdLoadedCallback);
        _bannerAd->AddObserver(std::move(observer));
    }
    _rectAd = _bridge->CreateRectAd();
    _fullScreenAds[AdFormat::AppOpen] = _bridge->CreateAppOpenAd();
    _fullScreenAds[AdFormat::Interstitial] = _bridge->CreateInterstitialAd();
    _fullScreenAds[AdFormat::RewardedInterstitial] = _bridge->CreateRewardedInterstitialAd();
    _fullScreenAds[AdFormat::Rewarded] = _bridge->CreateRewardedAd();
}

// The body runs before any member is destroyed, so the bridge still exists while the ads are
// disposed.
BaseAdsManager::~BaseAdsManager() {
    for (auto& [format, ad] : _fullScreenAds)
        ad->Dispose();
    _rectAd->Dispose();
    _bannerAd->Dispose();
}

Engine::Task<void> BaseAdsManager::Initialize(float timeOut, std::function<void(bool)> callback) {
    // Only the first call starts anything. Later calls get the same task, and their time-out and
    // callback are not used.
    if (!_initializer.IsValid()) {
        // Shared by the network and time-out coroutines, so it lives until the slower of them has
        // finished.
        auto answer = std::make_shared<InitializeAnswer>();
        answer->callback = std::move(callback);
        const Engine::Task<void> network = InitializeNetwork(this, _lifetime, answer);
        const Engine::Task<void> limit = TimeOut(timeOut, answer);
        const Engine::Task<void> analytics = _analyticsManager->Initialize(timeOut);
        const Engine::Task<void> audio = _audioManager->Initialize();
        // Adapts the WhenAny task to Task<void>, dropping the index. The task finishes with the
        // first of the four, so it can complete before the callback has been given its answer.
        _initializer = [](Engine::Task<std::size_t> first) -> Engine::Task<void> {
            co_await first;
        }(Engine::WhenAny(network, limit, analytics, audio));
    }
    return _initializer;
}

Engine::Task<void> BaseAdsManager::InitializeNetwork(BaseAdsManager* self, std::weak_ptr<int> alive,
                                                     std::shared_ptr<InitializeAnswer> answer) {
    const bool ok = co_await self->_bridge->Initialize(*self);
    if (alive.expired()) co_return;
    // The ads are initialised even when the bridge answers false or the time limit has already
    // passed. In the latter case Give ignores the late answer.
    self->_bannerAd->Initialize();
    self->_rectAd->Initialize();
    for (auto& [format, ad] : self->_fullScreenAds)
        ad->Initialize();
    answer->Give(ok);
}

Engine::Task<void> BaseAdsManager::TimeOut(float timeOut,
                                           std::shared_ptr<InitializeAnswer> answer) {
    co_await Engine::DelayMs(TimeOutMilliseconds(timeOut));
    // Uses only the shared answer, not the manager, so no lifetime check is needed. It does
    // nothing if the network answered first.
    answer->Give(false);
}

Engine::Task<void> BaseAdsManager::OpenInspector() {
    return _bridge->OpenInspector();
}

IFullScreenAd& BaseAdsManager::FullScreenAd(AdFormat format) const {
    const auto found = _fullScreenAds.find(format);
    // Banner and Rect end here, because they are kept outside the map.
    if (found == _fullScreenAds.end()) {
        throw std::out_of_range(std::string("The ads manager has no full-screen ad of format ") +
                                AdFormatName(format));
    }
    return *found->second;
}

bool BaseAdsManager::IsAdLoaded(AdFormat format) const {
    return FullScreenAd(format).IsLoaded();
}

Engine::Task<AdShowResult> BaseAdsManager::ShowFullScreenAd(AdFormat format) {
    std::weak_ptr<int> alive = _lifetime;
    TraceAd("show_request", format);
    // An exception from the show leaves at this point, so neither a result trace nor a report
    // follows.
    const AdShowResult result = co_await InnerShow(format);
    if (alive.expired()) co_return result;
    // Set only when this was a lock refusal while another ad is still on screen.
    const bool reported = !_isDisplayingAd;
    TraceAd("show_result", format,
            {{"result", AdResultName(result.first)},
             {"message", result.second},
             {"reported", reported}});
    // A request refused while an ad is on screen is only traced. One made half a second after the
    // ad closed is refused too, but _isDisplayingAd is already false, so it is reported as
    // "capped".
    if (reported) Report(format, result);
    co_return result;
}

Engine::Task<AdShowResult> BaseAdsManager::InnerShow(AdFormat format) {
    if (_adLocker) co_return AdShowResult{AdResult::Capped, "Capped"};
    // Looked up before the lock is taken and the audio muted: an unknown format throws and leaves
    // both untouched.
    IFullScreenAd& ad = FullScreenAd(format);
    std::weak_ptr<int> alive = _lifetime;
    // This copy keeps the audio manager alive, so the settings can be restored even if the ads
    // manager is destroyed during the show.
    std::shared_ptr<IAudioManager> audio = _audioManager;
    const bool musicWasOn = audio->IsMusicEnabled();
    const bool soundWasOn = audio->IsSoundEnabled();
    _adLocker = true;
    _isDisplayingAd = true;
    audio->SetIsSoundEnabled(false);
    audio->SetIsMusicEnabled(false);

    std::optional<AdShowResult> result;
    std::exception_ptr error;
    try {
        result = co_await BlockDialog::Block([&ad] { return ad.Show(); });
    } catch (...) {
        error = std::current_exception();
    }

    // Runs after success and failure alike, and puts back the saved values rather than switching
    // all on: music that was off stays off.
    audio->SetIsMusicEnabled(musicWasOn);
    audio->SetIsSoundEnabled(soundWasOn);
    if (!alive.expired()) {
        _isDisplayingAd = false;
        // Not awaited, so the caller gets its result at once while new shows stay refused a little
        // longer.
        ReleaseLockLater(this, alive);
    }
    if (error) std::rethrow_exception(error);
    co_return *result;
}

Engine::Task<void> BaseAdsManager::ReleaseLockLater(BaseAdsManager* self,
                                                    std::weak_ptr<int> alive) {
    co_await Engine::DelayMs(1000);
    if (!alive.expired()) self->_adLocker = false;
}

void BaseAdsManager::Report(AdFormat format, const AdShowResult& result) {
    // A completed rewarded show logs "conv_rewarded_completed" and then "track_ad"; a canceled one
    // logs just "track_ad".
    if (result.first == AdResult::Completed) {
        _analyticsManager->LogEvent(AdFormatCompletionEvent(format));
    }
    _analyticsManager->LogEvent("track_ad",
                                {{"ad_format", std::string(AdFormatTrackingName(format))},
                                 {"ad_result", std::string(AdResultTrackingName(result.first))},
                                 {"message", result.second}});
}

void BaseAdsManager::OnAdPaid(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                              double revenue, const std::string& currencyCode, AdFormat format,
                              const std::string& adUnit) {
    _analyticsManager->LogAdRevenue(mediationNetwork, monetizationNetwork, revenue, currencyCode,
                                    format, adUnit);
}

}  // namespace Halvorin::Internal
