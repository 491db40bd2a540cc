/*
 * Runs the revive panel from the moment it is enabled until the player revives or the level is
 * lost. OnEnable raises the gem price, lets Config choose the offers and then counts the showing;
 * Update runs the countdown while neither an ad nor the purchase prompt holds it. The click
 * handlers take payment and end in Revive, while a timeout or a declined purchase ends in
 * ShowDefeat; both deactivate the panel and raise an event for the rest of the game.
 * _watchingVideo stops the countdown during ads, and _timedOut closes the buttons until the next
 * OnEnable.
 */
#include "game/screens/battle/UIRevive.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/seams/ShopTabs.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

constexpr const char* kNewBooster = "new_booster";

int Level(const ManagerData* data) {
    return data ? data->_currentLevel : 0;
}

int OwnedHearts(const ManagerData& data) {
    return ScreenHandler::Owned(data, Booster::BoosterHeart);
}

}  // namespace

void UIRevive::Awake() {
    UIBase::Awake();
    ScreenHandler::ResolveInjection(*this);
}

void UIRevive::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_lose);
}

void UIRevive::OnEnable() {
    UIBase::OnEnable();
    // A timeout leaves _timedOut set, so without this reset the next offer would ignore its
    // buttons.
    _watchingVideo = false;
    _timedOut = false;
    _mgData = ManagerData::Instance();
    ManagerData* data = _mgData.Get();
    // The price rises on the first showing too, though that one asks for no gems: from 10 before
    // it, the second showing would ask for 30 if nothing else changes the cost.
    if (data) data->_reviveGemCost += kGemPriceStep;
    _countdownTime = 0;
    Config();
    ShowTop();
    // Counted after Config, which must still read 0 on a first offer to show the coin and video
    // buttons.
    if (data) data->_reviveCount += 1;
}

void UIRevive::OnDisable() {
    UIBase::OnDisable();
    if (ManagerData* data = _mgData.Get()) data->_reviveIsShowed = false;
    if (UITopAssets* top = _top.Get()) top->gameObject().SetActive(false);
    // Hidden so that the next showing starts without the old offers until Config has chosen again.
    ScreenHandler::Show(_content, false);
}

// With _useHeartCount at 2 a third heart is still offered; at 3 none is, however many are owned. A
// true result also guarantees that ManagerData exists.
bool UIRevive::HeartOffered() const {
    const ManagerData* data = _mgData.Get();
    return data && OwnedHearts(*data) >= 1 && data->_useHeartCount < kMaxHeartRevives;
}

void UIRevive::Config() {
    // Clears what the previous showing left on, since the branches below only turn buttons on.
    ScreenHandler::Show(_btnGem, false);
    ScreenHandler::Show(_btnCoin, false);
    ScreenHandler::Show(_btnVideo, false);
    std::string newBooster;
    // A missing manager or a failed read leaves this unequal to "1", so the heart then follows
    // HeartOffered.
    if (_remoteConfigManager) {
        try {
            newBooster = _remoteConfigManager->GetString(kNewBooster);
        } catch (const std::exception& e) {
            Engine::Log::Error(std::string("Revive: \"") + kNewBooster +
                               "\" unreadable: " + e.what());
        }
    }
    // With the new booster flow the heart keeps the visibility the template gives it.
    if (newBooster != "1") ScreenHandler::Show(_btnHeart, HeartOffered());
    const ManagerData* data = _mgData.Get();
    // Without data there is no gem price to show, so that case gets the first-offer buttons.
    if (!data || data->_reviveCount <= 0) {
        ScreenHandler::Show(_btnCoin, true);
        ScreenHandler::Show(_btnVideo, true);
    } else {
        ScreenHandler::Show(_btnGem, true);
        if (Engine::Text* cost = _txtCostGem.Get())
            cost->SetText(std::to_string(data->_reviveGemCost));
    }
    // Shown last, when the buttons have their final state: UIReviveLayout counts active offers
    // only as its row is enabled, so a row under _content must not be enabled earlier.
    ScreenHandler::Show(_content, true);
}

void UIRevive::ShowTop() {
    UITopAssets* top = UIBase<UITopAssets>::GetInstance();
    _top = top;
    if (top) top->gameObject().SetActive(true);
}

// Worked out afresh each frame, so the countdown resumes by itself once the ad or the prompt kept
// in _confirm is gone.
void UIRevive::UpdateAble() {
    if (_watchingVideo) {
        _updateAble = false;
        return;
    }
    _updateAble = true;
    const UIConfirm* confirm = _confirm.Get();
    if (confirm && confirm->gameObject().activeInHierarchy()) _updateAble = false;
    // The shop, once it exists, holds the countdown the same way while it is open.
}

void UIRevive::Update() {
    UpdateAble();
    if (!_updateAble) return;
    _countdownTime += kCountdownStep;
    if (_countdownTime < kCountdownEnd) {
        // Smoothstep easing: the bar moves slowly at both ends and fastest in the middle. After
        // 100 frames the time is 2, t is 0.25, s is about 0.156 and the bar stands at about 0.844
        // of its width.
        const float t = std::clamp(_countdownTime / kCountdownEnd, 0.0f, 1.0f);
        const float s = 3 * t * t - 2 * t * t * t;
        if (Engine::GameObject* bar = _timeBarObject.Get())
            bar->transform().SetLocalScale({1 - s, 1, 1});
        return;
    }
    if (!_watchingVideo) {
        // Makes UpdateAble hold the following frames, so the defeat is started once; _timedOut
        // keeps the buttons closed while the interstitial is awaited.
        _watchingVideo = true;
        _timedOut = true;
        DefeatAfterInterstitial(this, _multiAdsManager).Forget();
    }
}

// Static, with a handle and its own share of the ad manager, because the panel may be destroyed
// during the await; the defeat is then not raised.
Engine::Task<void> UIRevive::DefeatAfterInterstitial(Engine::Handle<UIRevive> self,
                                                     std::shared_ptr<IMultiAdsManager> ads) {
    co_await ScreenHandler::InterstitialEndGame(ads, Track::Category::dialog_level_fail);
    if (UIRevive* revive = self.Get()) revive->ShowDefeat();
}

// A declined purchase comes here directly, without the interstitial that a timeout shows first.
void UIRevive::ShowDefeat() {
    _watchingVideo = false;
    gameObject().SetActive(false);
    ScreenHandler::Raise(MyEventID::ShowPopupDefeat);
}

// The shared end of all four offers. It checks no price, so callers must have settled payment
// before calling it.
void UIRevive::Revive() {
    ManagerFirebase::TrackPlay(Track::Category::dialog_level_revive, Level(_mgData.Get()),
                               Track::LevelResult::level_revive);
    ScreenHandler::Raise(MyEventID::Revive);
    ScreenHandler::PlaySound(&ManagerAudio::_respawn);
    gameObject().SetActive(false);
}

void UIRevive::ReviveByVideoSuccess() {
    ManagerConversion::TrackWatchAdRevive();
    Revive();
}

void UIRevive::OnClickReviveByVideo() {
    if (_timedOut) return;
    ScreenHandler::Click(_logManager, Track::Category::dialog_level_revive, "video ads");
    _watchingVideo = true;
    WatchVideo(this, _multiAdsManager).Forget();
}

Engine::Task<void> UIRevive::WatchVideo(Engine::Handle<UIRevive> self,
                                        std::shared_ptr<IMultiAdsManager> ads) {
    const bool earned =
        co_await ScreenHandler::RewardedVideo(ads, Track::Category::dialog_level_revive);
    // The panel is looked up again after the await and left alone if it was destroyed meanwhile.
    UIRevive* revive = self.Get();
    if (!revive) co_return;
    if (earned) revive->ReviveByVideoSuccess();
    // A video not watched to its end leaves the countdown to go on where it stopped.
    revive->_watchingVideo = false;
}

void UIRevive::OnClickReviveByCoin() {
    if (_timedOut) return;
    ScreenHandler::Click(_logManager, Track::Category::dialog_level_revive, "coins");
    ManagerData* data = _mgData.Get();
    if (!data) return;
    // Exactly 1000 coins are enough and leave 0; 999 open the prompt and nothing is taken.
    if (data->_coin >= kCoinPrice) {
        data->_coin -= kCoinPrice;
        Revive();
        ScreenHandler::Raise(MyEventID::UpdateAssets);
        // One purchase is booked as two entries: the coins spent, then the one revive gained for
        // them.
        ManagerFirebase::TrackSoftCurrency(Track::Category::dialog_level_revive,
                                           data->_currentLevel, Track::SinkType::sink_coins,
                                           Track::SourceType::source_not_set, kCoinPrice);
        ManagerFirebase::TrackSoftCurrency(Track::Category::dialog_level_revive,
                                           data->_currentLevel, Track::SinkType::sink_not_set,
                                           Track::SourceType::source_revive, 1);
        ManagerConversion::TrackReviveByCoinTimes();
    } else {
        ManagerConversion::TrackNotEnoughCoin();
        NotEnough("coin!\n", &UIRevive::ShowShopCoin);
    }
    data->Save();
}

void UIRevive::OnClickReviveByGem() {
    if (_timedOut) return;
    ScreenHandler::Click(_logManager, Track::Category::dialog_level_revive, "gems");
    ManagerData* data = _mgData.Get();
    if (!data) return;
    if (data->_gem < data->_reviveGemCost) {
        NotEnough("gem!\n", &UIRevive::ShowShopGem);
    } else {
        // Paying does not change the price; only OnEnable raises it, so the cost tracked below is
        // the amount taken here.
        data->_gem -= data->_reviveGemCost;
        ScreenHandler::Raise(MyEventID::UpdateAssets);
        ManagerFirebase::TrackSoftCurrency(Track::Category::dialog_level_revive,
                                           data->_currentLevel, Track::SinkType::sink_gems,
                                           Track::SourceType::source_not_set, data->_reviveGemCost);
        ManagerFirebase::TrackSoftCurrency(Track::Category::dialog_level_revive,
                                           data->_currentLevel, Track::SinkType::sink_not_set,
                                           Track::SourceType::source_revive, 1);
        Revive();
    }
    data->Save();
}

void UIRevive::OnClickReviveByHeart() {
    if (_timedOut) return;
    ScreenHandler::Click(_logManager, Track::Category::dialog_level_revive, "heart");
    // Only an owned heart, and at most three a level: the button may be on screen without one
    // (the template's own visibility counts under the new booster flow).
    if (!HeartOffered()) {
        ScreenHandler::PlaySound(&ManagerAudio::_errorPopup);
        return;
    }
    // Cannot be null here, because HeartOffered returned true.
    ManagerData* data = _mgData.Get();
    data->_useHeartCount += 1;
    data->_boosterAmount[Booster::BoosterHeart] = OwnedHearts(*data) - 1;
    Revive();
    ManagerFirebase::TrackBooster(Track::Category::dialog_level_revive, data->_currentLevel,
                                  Track::BoosterResult::booster_used,
                                  Track::BoosterName::BoosterHeart, 1);
    ScreenHandler::AssetsChanged();
}

// Keeps the prompt in _confirm so that UpdateAble stops the countdown while it is visible. The
// callbacks hold a handle, not a bare pointer, since the answer may come after this panel is
// destroyed. Without a prompt only the error sound plays and the offer stays open.
void UIRevive::NotEnough(const char* currencyWord, void (UIRevive::*shop)()) {
    UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();
    _confirm = confirm;
    if (confirm) {
        const Engine::Handle<UIRevive> self(this);
        confirm->Show(
            ScreenHandler::Text(TitleKey::OutOf) + currencyWord +
                ScreenHandler::Text(TitleKey::BuyMore),
            [self, shop] {
                if (UIRevive* revive = self.Get()) (revive->*shop)();
            },
            [self] {
                if (UIRevive* revive = self.Get()) revive->ShowDefeat();
            },
            nullptr);
    }
    ScreenHandler::PlaySound(&ManagerAudio::_errorPopup);
}

void UIRevive::ShowShopCoin() {
    Seams::ShopTabs::ShowTab(true, false, false);
}

void UIRevive::ShowShopGem() {
    Seams::ShopTabs::ShowTab(false, true, false);
}

}  // namespace App
