#include "game/ads/ManagerMultiAds.h"

#include <array>
#include <exception>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "bridges/admob/AdMobAdsManager.h"
#include "bridges/local/LocalServices.h"
#include "engine/core/Log.h"
#include "game/ads/MusicPause.h"
#include "game/progress/ManagerData.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

using Halvorin::AdFormat;
using Halvorin::AdResult;
using Halvorin::AdShowResult;
using Setting = ManagerMultiAds::AdsSetting;

// The JSON keys of the setting, in its order.
constexpr std::array<std::pair<const char*, bool Setting::*>, 9> kKeys = {{
    {"interstitial_on", &Setting::InterstitialOn},
    {"interstitial_start_game", &Setting::InterstitialStartGame},
    {"interstitial_end_game", &Setting::InterstitialEndGame},
    {"interstitial_start_game_level_1", &Setting::InterstitialStartGameLevel1},
    {"interstitial_start_game_level_2", &Setting::InterstitialStartGameLevel2},
    {"interstitial_start_game_level_3", &Setting::InterstitialStartGameLevel3},
    {"interstitial_end_game_level_1", &Setting::InterstitialEndGameLevel1},
    {"interstitial_end_game_level_2", &Setting::InterstitialEndGameLevel2},
    {"interstitial_end_game_level_3", &Setting::InterstitialEndGameLevel3},
}};

int CurrentLevel() {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_currentLevel : 0;
}

// Levels 1 to 3 have a switch of their own; every later level shows whenever the phase does.
bool ShowsAtLevel(bool atAll, bool level1, bool level2, bool level3) {
    if (!atAll) return false;
    switch (CurrentLevel()) {
        case 1:
            return level1;
        case 2:
            return level2;
        case 3:
            return level3;
        default:
            return true;
    }
}

std::string UnitId(AdFormat format) {
    return Halvorin::LocalServices::Settings()._ads.Unit(format)._adUnitId;
}

void TrackWatch(Track::Category category, Track::AdResult result, Track::AdFormat format) {
    ManagerFirebase::TrackWatch(category, CurrentLevel(), result, format);
}

// The rest of a tracked show, once it is running: it needs nothing of the policy object, so a
// policy that goes away meanwhile leaves it safe.
Engine::Task<bool> FinishTracked(Engine::Task<AdShowResult> show, MusicPause music,
                                 Track::Category category, Track::AdFormat trackFormat,
                                 bool conversion) {
    std::optional<AdShowResult> result;
    std::exception_ptr error;
    try {
        result = co_await show;
    } catch (...) {
        error = std::current_exception();
    }
    music.End();
    if (error) std::rethrow_exception(error);
    const bool completed = result->first == AdResult::Completed;
    if (completed) {
        if (conversion) ManagerConversion::TrackWatchAd();
        TrackWatch(category, Track::AdResult::watch_show, trackFormat);
        TrackWatch(category, Track::AdResult::watch_done, trackFormat);
    }
    co_return completed;
}

Engine::Task<bool> Completed(Engine::Task<AdShowResult> show) {
    const AdShowResult result = co_await show;
    co_return result.first == AdResult::Completed;
}

template <class T>
Engine::Task<void> Discard(Engine::Task<T> show) {
    co_await show;
}

}  // namespace

// ---- the setting ---------------------------------------------------------------------------

Setting Setting::Fallback() {
    Setting setting;
    setting.InterstitialOn = true;
    setting.InterstitialEndGame = true;
    return setting;
}

bool Setting::Parse(const std::string& text, Setting& setting, std::string& why) {
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        why = "is not JSON";
        return false;
    }
    if (!json.is_object()) {
        why = "is " + json.dump() + ", not a JSON object";
        return false;
    }
    Setting read;
    for (const auto& [key, field] : kKeys) {
        const auto found = json.find(key);
        if (found == json.end()) continue;
        if (!found->is_boolean()) {
            why = std::string("has \"") + key + "\": " + found->dump() + ", not true or false";
            return false;
        }
        read.*field = found->get<bool>();
    }
    setting = read;
    return true;
}

Setting ManagerMultiAds::GetAdsSetting() const {
    std::string why;
    if (_remoteConfigManager) {
        try {
            Setting setting;
            if (Setting::Parse(_remoteConfigManager->GetString(kAdsSettingKey), setting, why)) {
                return setting;
            }
        } catch (const std::exception& e) {
            why = std::string("cannot be read (") + e.what() + ")";
        }
    } else {
        why = "cannot be read: there is no remote configuration";
    }
    Engine::Log::Error(std::string("Error: remote \"") + kAdsSettingKey + "\" " + why +
                       "; interstitials only at the end of levels after the third");
    return Setting::Fallback();
}

// ---- settings of the build -----------------------------------------------------------------

std::string ManagerMultiAds::AppId() {
    return Halvorin::LocalServices::Settings()._ads._applicationId;
}
std::string ManagerMultiAds::BannerAdId() {
    return UnitId(AdFormat::Banner);
}
std::string ManagerMultiAds::InterstitalAdId() {
    return UnitId(AdFormat::Interstitial);
}
std::string ManagerMultiAds::RewardedInterstitialAdId() {
    return UnitId(AdFormat::RewardedInterstitial);
}
std::string ManagerMultiAds::RewardedAdId() {
    return UnitId(AdFormat::Rewarded);
}

// ---- construction --------------------------------------------------------------------------

ManagerMultiAds::ManagerMultiAds(
    std::shared_ptr<Halvorin::IAnalyticsManager> analyticsManager,
    std::shared_ptr<Halvorin::IRemoteConfigManager> remoteConfigManager)
    : _remoteConfigManager(std::move(remoteConfigManager)),
      _analyticsManager(std::move(analyticsManager)) {
    // No app-open or rectangle ad unit, and no audio manager: the framework's muting would not
    // reach the game's own music, which this policy holds itself.
    _adsManager = Halvorin::AdMobAdsManager::Builder()
                      .SetBannerAdId(BannerAdId())
                      .SetInterstitialAdId(InterstitalAdId())
                      .SetRewardedInterstitialAdId(RewardedInterstitialAdId())
                      .SetRewardedAdId(RewardedAdId())
                      .SetUseAdaptiveBannerAd(false)
                      .SetAnalyticsManager(_analyticsManager)
                      .SetBannerAdLoadedCallback([this] { OnBannerAdLoaded(); })
                      .Build();
}

ManagerMultiAds::ManagerMultiAds(
    std::shared_ptr<Halvorin::IAdsManager> adsManager,
    std::shared_ptr<Halvorin::IRemoteConfigManager> remoteConfigManager)
    : _remoteConfigManager(std::move(remoteConfigManager)), _adsManager(std::move(adsManager)) {
    if (!_adsManager) throw std::invalid_argument("ManagerMultiAds: no ads manager");
}

// The ads manager goes first: its banner holds the callback into this object.
ManagerMultiAds::~ManagerMultiAds() {
    _adsManager.reset();
}

// A build without an ad network application id has its ads switched off: the network is not
// started, so every show answers "not initialised" (no reward, a finished interstitial).
Engine::Task<void> ManagerMultiAds::Initialize() {
    if (AppId().empty()) {
        if (!_reportedOff) {
            _reportedOff = true;
            Engine::Log::Info(
                "Advertising is off: the ad network has no application id (\"ads\" "
                "\"applicationId\" in local_services.json)");
        }
        return Engine::CompletedTask();
    }
    return _adsManager->Initialize(kInitializeTimeOut, nullptr);
}

void ManagerMultiAds::OnBannerAdLoaded() {
    DispatchEvent([](const AdObserver& observer) {
        if (observer.OnBannerAdLoaded) observer.OnBannerAdLoaded();
    });
}

bool ManagerMultiAds::IsRewardedAdLoaded() const {
    return _adsManager->IsAdLoaded(AdFormat::Rewarded);
}

// ---- banner --------------------------------------------------------------------------------

void ManagerMultiAds::ShowBannerAd() {
    SetBannerVisible(true);
}

void ManagerMultiAds::HideBannerAd() {
    SetBannerVisible(false);
}

// The banner counts show and hide requests; repeating the request until its state flips turns
// the count into an on/off switch.
void ManagerMultiAds::SetBannerVisible(bool visible) {
    for (int i = 0; i < kMaxBannerRequests; ++i) {
        _adsManager->SetIsBannerAdVisible(visible);
        if (_adsManager->IsBannerAdVisible() == visible) return;
    }
    Engine::Log::Error(std::string("The banner is still ") + (visible ? "hidden" : "visible") +
                       " after " + std::to_string(kMaxBannerRequests) + " requests; giving up");
}

// ---- full-screen ads -----------------------------------------------------------------------

Engine::Task<void> ManagerMultiAds::ShowInterstitial() {
    return Discard(_adsManager->ShowFullScreenAd(AdFormat::Interstitial));
}

Engine::Task<bool> ManagerMultiAds::ShowRewardedVideoAd() {
    return Completed(_adsManager->ShowFullScreenAd(AdFormat::Rewarded));
}

Engine::Task<void> ManagerMultiAds::ShowInterstitialStartGame() {
    const Setting setting = GetAdsSetting();
    if (!ShowsAtLevel(setting.InterstitialStartGame, setting.InterstitialStartGameLevel1,
                      setting.InterstitialStartGameLevel2, setting.InterstitialStartGameLevel3)) {
        return Engine::CompletedTask();
    }
    return ShowInterstitial(Track::Category::scene_playing);
}

Engine::Task<void> ManagerMultiAds::ShowInterstitialEndGame(Track::Category category) {
    const Setting setting = GetAdsSetting();
    if (!ShowsAtLevel(setting.InterstitialEndGame, setting.InterstitialEndGameLevel1,
                      setting.InterstitialEndGameLevel2, setting.InterstitialEndGameLevel3)) {
        return Engine::CompletedTask();
    }
    return ShowInterstitial(category);
}

Engine::Task<void> ManagerMultiAds::ShowInterstitial(Track::Category category) {
    return Discard(
        ShowTracked(AdFormat::Interstitial, category, Track::AdFormat::interstitial, false));
}

Engine::Task<bool> ManagerMultiAds::ShowRewardedVideoAd(Track::Category category) {
    return ShowTracked(AdFormat::Rewarded, category, Track::AdFormat::rewarded, true);
}

// It shows the rewarded format: the rewarded-interstitial ad unit is kept loaded, but the game
// shows it through no flow of its own.
Engine::Task<bool> ManagerMultiAds::ShowRewardedInterstitial(Track::Category category) {
    return ShowTracked(AdFormat::Rewarded, category, Track::AdFormat::rewarded_interstitial, false);
}

Engine::Task<bool> ManagerMultiAds::ShowTracked(AdFormat format, Track::Category category,
                                                Track::AdFormat trackFormat, bool conversion) {
    TrackWatch(category, Track::AdResult::watch_start, trackFormat);
    Engine::Task<AdShowResult> show;
    try {
        show = _adsManager->ShowFullScreenAd(format);
    } catch (...) {
        return Engine::FromException<bool>(std::current_exception());
    }
    // A show refused at once (Capped while another ad holds the lock, not loaded) never put an
    // ad on screen: the music is left alone. Otherwise it is held until the show ends, however
    // it ends.
    MusicPause music = show.IsDone() ? MusicPause() : MusicPause::Begin();
    return FinishTracked(std::move(show), std::move(music), category, trackFormat, conversion);
}

}  // namespace App
