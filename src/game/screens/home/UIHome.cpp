/*
 * Runs the main menu: Start resolves the injected services, starts the music, looping animations
 * and a timed sequence, and the click handlers lead to other scenes and popups. The sequence first
 * refreshes the red dots and later offers the rating or the login gift. Reward popups call back
 * into UpdateEffect, so the dots follow what was collected. Callbacks handed to popups hold a
 * handle to this screen and check it, while the sequences are kept in `_sequences` and killed in
 * OnDestroy.
 */
#include "game/screens/home/UIHome.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/notifications/ManagerNotification.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/ManagerGift.h"
#include "game/rewards/ManagerHourlyGift.h"
#include "game/rewards/ManagerLuckyWheel.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/home/UILevel.h"
#include "game/screens/rewards/RewardedVideo.h"
#include "game/screens/rewards/UIDailyGift.h"
#include "game/screens/rewards/UIGift.h"
#include "game/screens/rewards/UIHourlyGift.h"
#include "game/screens/rewards/UILuckyWheel.h"
#include "game/screens/shop/ShopPopups.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUpgrade.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// Seconds for growing and again for shrinking, so one full pulse takes 0.8.
constexpr float kPulseHalf = 0.4f;
constexpr float kTurn = 5.0f;
// Both delays count from Start, in seconds, and kOffersAfter must not be the smaller, since the
// sequence waits for their difference.
constexpr float kMarkersAfter = 1.0f;
constexpr float kOffersAfter = 2.0f;

// The current level for currency tracking, or 0 without player data.
int Level() {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_currentLevel : 0;
}

// Opens a reward popup whose callback refreshes the red dots. The callback is set before
// activation so it is in place once the popup runs, and the handle keeps it from touching a home
// screen that has been destroyed.
template <class T>
void OpenBoard(UIHome& home) {
    T* popup = UIBase<T>::GetInstance();
    if (!popup) return;
    popup->SetHome([&home, alive = Engine::Handle<UIHome>(&home)] {
        if (alive) home.UpdateEffect();
    });
    popup->gameObject().SetActive(true);
}

}  // namespace

void UIHome::Start() {
    // Resolved first, because OnClickUpgrade may run further down and uses the log and scene
    // managers.
    ScreenHandler::ResolveInjection(*this);
    ManagerConversion::TrackScene("home");
    world().time().timeScale = 1;
    if (ManagerAudio* audio = ManagerAudio::Instance()) {
        audio->SetAudioState(AudioState::Stop);
        audio->SetMusicState(AudioState::Stop);
        audio->PlayMusic(audio->_home);
    }
    if (ManagerData* data = ManagerData::Instance()) {
        data->_gameState = GameState::Home;
        // Goes through the button's handler, so it is also logged as a click. Start still carries
        // on with the setup below.
        if (data->_showUpgrade) OnClickUpgrade();
    }
    // The event shares the button's handler, so a shop opened this way is logged as a shop click
    // too.
    _listener.Listen(MyEventID::ShowShop, this, &UIHome::OnClickShop);
    if (ManagerNotification* notifications = ManagerNotification::Instance())
        notifications->Initialize();
    UIBase<UITopAssets>::GetInstance();

    // Each icon stretches from 1.0 to 1.1 in width and back. The loop count of -1 repeats without
    // end, so the sequence is kept for OnDestroy to kill.
    for (const auto* effect : {&_effectDailyGift, &_effectHourlyGift}) {
        Engine::GameObject* o = effect->Get();
        if (!o) continue;
        Engine::Sequence pulse = Engine::Tween::Sequence(*o);
        pulse.Append(Engine::Tween::ScaleX(*o, 1.1f, kPulseHalf).SetEase(Engine::Ease::Linear))
            .Append(Engine::Tween::ScaleX(*o, 1.0f, kPulseHalf).SetEase(Engine::Ease::Linear))
            .SetLoops(-1);
        _sequences.push_back(pulse);
    }
    if (Engine::GameObject* o = _effectLuckyWheel.Get()) {
        Engine::Sequence spin = Engine::Tween::Sequence(*o);
        // 360 degrees is the same orientation as 0, so Beyond360 asks for the whole turn. Linear
        // easing keeps the speed even where one loop meets the next.
        spin.Append(Engine::Tween::LocalRotate(*o, 360, kTurn, Engine::RotateMode::Beyond360)
                        .SetEase(Engine::Ease::Linear))
            .SetLoops(-1);
        _sequences.push_back(spin);
    }
    // Timed on this object, so a home screen left early runs neither.
    Engine::Sequence later = Engine::Tween::Sequence(gameObject());
    // The intervals add up: 1 second to the markers, then 2 - 1 = 1 more to the offers.
    later.AppendInterval(kMarkersAfter)
        .AppendCallback([this] { UpdateEffect(); })
        .AppendInterval(kOffersAfter - kMarkersAfter)
        .AppendCallback([this] { ShowRatingOrGift(); });
    _sequences.push_back(later);

    if (_multiAdsManager) _multiAdsManager->ShowBannerAd();
}

// The endless sequences are killed before their handles are dropped, and the listener is released
// so that ShowShop no longer reaches this object.
void UIHome::OnDestroy() {
    for (Engine::Sequence& s : _sequences)
        s.Kill();
    _sequences.clear();
    _listener.Dispose();
}

void UIHome::UpdateEffect() {
    const ManagerLuckyWheel* wheel = ManagerLuckyWheel::Instance();
    // Without the wheel manager the hourly and daily dots are left as they were too.
    if (!wheel) return;
    // One source of spins is enough: with no spins stored and the free timer still running, an ad
    // timer at 0 lights the dot.
    ScreenHandler::Show(_redLuckyWheel, wheel->SpinCount() > 0 ||
                                            wheel->RemainTimeClickFree() <= 0 ||
                                            wheel->RemainTimeClickAds() <= 0);
    if (const ManagerHourlyGift* hourly = ManagerHourlyGift::Instance())
        ScreenHandler::Show(_redHourlyGift, hourly->CanCollect());
    if (const ManagerDailyGift* daily = ManagerDailyGift::Instance())
        ScreenHandler::Show(_redDailyGift, daily->CanCollect());
}

void UIHome::ShowRatingOrGift() {
    const ManagerData* data = ManagerData::Instance();
    // The count must be exactly 2; at 1 or 3 the login gift is tried at once.
    if (data && data->_rateActive == 0 && data->_rateCount == 2) {
        // The gift waits for the rating popup to close; a popup that cannot open lets it by.
        const Engine::Handle<UIHome> alive(this);
        // A true result means the popup opened and its callback will show the gift, so returning
        // here avoids showing it twice.
        if (ShopPopups::OpenRating([this, alive] {
                if (alive) ShowGift();
            }))
            return;
    }
    ShowGift();
}

void UIHome::ShowGift() {
    const ManagerGift* gift = ManagerGift::Instance();
    if (!gift) return;
    // The session value must have reached the configured one: with 3 configured, 2 shows nothing
    // and 3 passes, provided the gift is active and can be collected.
    if (gift->config.isActiveLoginGift && gift->SessionCanShow() >= gift->config.sessionCanShow &&
        gift->CanCollect()) {
        if (UIGift* popup = UIBase<UIGift>::GetInstance()) popup->gameObject().SetActive(true);
    }
}

void UIHome::OnClickPlay() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "play");
    if (ManagerData* data = ManagerData::Instance()) data->_isLose = true;
    ScreenHandler::LoadScene<UILevel>(_sceneManager, MySceneNames::LevelScene);
}

void UIHome::OnClickSettings() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "setting");
    // Created only when the handle is empty; later presses show the same popup again.
    if (!_settings) _settings = ShopPopups::CreateSettings();
    ScreenHandler::Show(_settings, true);
}

void UIHome::OnClickUpgrade() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "upgrade");
    ScreenHandler::LoadScene<UIUpgrade>(_sceneManager, MySceneNames::UpgradeScene);
}

void UIHome::OnClickShop() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "shop");
    // The flags stand for coin, gem and booster, so the shop opens on coins.
    UIShop::Open(true, false, false);
}

void UIHome::OnClickHourlyGift() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "hourly gift");
    OpenBoard<UIHourlyGift>(*this);
}

void UIHome::OnClickDailyGift() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "daily gift");
    OpenBoard<UIDailyGift>(*this);
}

void UIHome::OnClickLuckyWheel() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "lucky wheel");
    OpenBoard<UILuckyWheel>(*this);
}

void UIHome::OnClickVideoReward() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "video rewarded");
    if (_videoPending) return;
    // Set before Watch, so that a callback that runs immediately can clear it. Set afterwards, it
    // would stay true and block later presses.
    _videoPending = true;
    RewardedVideo::Watch(_multiAdsManager, *this, Track::Category::scene_menu,
                         [this](bool watched) {
                             _videoPending = false;
                             // An unwatched video frees the button again but pays nothing.
                             if (watched) ClaimRewards();
                         });
}

void UIHome::ClaimRewards() {
    if (UIConfirm* confirm = UIBase<UIConfirm>::GetInstance())
        confirm->Show(
            ScreenHandler::Text(TitleKey::YouGot) + std::to_string(kVideoCoins) + " coin!", nullptr,
            nullptr, [] {});
    ScreenHandler::PlaySound(&ManagerAudio::_earnCoins);
    ManagerData* data = ManagerData::Instance();
    if (data) data->_coin += kVideoCoins;
    // Raised after the coins are added, so listeners read the new balance.
    ScreenHandler::Raise(MyEventID::UpdateAssets);
    // One video makes two records: a sink of 1 rewarded ad, then a source of 1000 coins. The side
    // that does not apply is marked not set.
    ManagerFirebase::TrackSoftCurrency(Track::Category::scene_menu, Level(),
                                       Track::SinkType::sink_rewarded_ad,
                                       Track::SourceType::source_not_set, 1);
    ManagerFirebase::TrackSoftCurrency(Track::Category::scene_menu, Level(),
                                       Track::SinkType::sink_not_set,
                                       Track::SourceType::source_coins, kVideoCoins);
    ManagerConversion::TrackClaimCoinsWithAd();
    ManagerConversion::TrackWatchAdSoftCurrency();
    // Saved at once: coins granted for a watched video must survive the game being closed.
    if (data) data->Save();
}

}  // namespace App
