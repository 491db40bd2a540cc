/*
 * Draws a reward when an offer opens, counts down in Update, asks for the video once and reports
 * one outcome to the opener. Offer fills the screen and then activates it, OnEnable resets the
 * countdown, and both the exit click and the video's answer end in Finish. The _ended flag and the
 * _showing number keep a late answer from rewarding or closing a showing it does not belong to.
 */
#include "game/screens/intro/UIIntroScreen.h"

#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/RewardCredit.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/screens/rewards/RewardedVideo.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

constexpr float kExitPulseScale = 1.1f;
constexpr float kExitPulseHalf = 0.3f;

// Only the first match changes, and text without one comes back as it is: "in {0}..." with 5 gives
// "in 5...".
std::string ReplaceFirst(std::string text, std::string_view what, const std::string& with) {
    const auto at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
    return text;
}

// The path follows the booster's word in ManagerConversion, so a new word there also changes which
// sprite is asked for.
std::string BoosterSprite(Booster booster) {
    return "Sprites/UI/Rewards/" + std::string(ManagerConversion::BoosterWord(booster));
}

// The word for a booster granted: "bullet", "super", "bom", "slow", "shield", "heart", plural
// with an "s" above one.
std::string BoosterRewardWord(Booster booster, int amount) {
    std::string word = booster == Booster::BoosterBom
                           ? std::string("bom")
                           : std::string(ManagerConversion::BoosterWord(booster));
    return amount > 1 ? word + "s" : word;
}

int CurrentLevel() {
    const ManagerData* data = ManagerData::Instance();
    return data ? data->_currentLevel : 0;
}

}  // namespace

// Activation comes last, so the reward is drawn and the callback in place before OnEnable starts
// the countdown. On a null return didHide is not called, and the opener must go on by itself.
UIIntroScreen* UIIntroScreen::Offer(RewardInterstitialPopupType type, bool isRewardCoin,
                                    const std::string& description,
                                    std::function<void(Result)> didHide) {
    UIIntroScreen* screen = GetInstance();
    if (!screen) return nullptr;
    screen->SetRewardInterstitialPopupType(type);
    screen->SetDescriptionReward(description);
    screen->SetIsRewardCoin(isRewardCoin);
    screen->DidHideCallback = std::move(didHide);
    screen->gameObject().SetActive(true);
    return screen;
}

void UIIntroScreen::SetRewardInterstitialPopupType(RewardInterstitialPopupType type) {
    _rewardInterstitialPopupType = type;
    const bool play = type == RewardInterstitialPopupType::Play;
    if (Engine::Image* title = _imageTitle.Get())
        title->SetSprite(std::string("Sprites/UI/Title/") +
                         (play ? "a_good_start" : "level_complete"));
    if (Engine::Text* title = _txtTitle.Get())
        title->SetText(RewardScreenText::Get(play ? "intro_title_play" : "intro_title_win"));
}

void UIIntroScreen::SetDescriptionReward(const std::string& description) {
    _descriptionReward = description;
    if (Engine::Text* text = _txtDescriptionReward.Get()) text->SetText(description);
}

void UIIntroScreen::SetAmountReward(int amount) {
    _amountReward = amount;
    std::string text = std::to_string(amount);
    text.insert(text.begin(), '+');
    if (Engine::Text* info = _txtInfoReward.Get()) info->SetText(std::move(text));
}

void UIIntroScreen::SetBooster(Booster booster) {
    _booster = booster;
    if (Engine::Image* image = _imageReward.Get()) image->SetSprite(BoosterSprite(booster));
}

void UIIntroScreen::SetIsRewardCoin(bool isRewardCoin) {
    _isRewardCoin = isRewardCoin;
    RandomReward();
    ShowReward();
}

void UIIntroScreen::ShowReward() {
    if (Engine::Image* image = _imageReward.Get())
        image->SetSprite(_isRewardCoin ? std::string("Sprites/UI/Icon/Coins")
                                       : BoosterSprite(_booster));
    SetAmountReward(_amountReward);
}

// Coins take a fixed amount from the offer table, boosters a drawn pair. Without data the earlier
// reward stays, at first one Heart.
void UIIntroScreen::RandomReward() {
    const ManagerData* data = ManagerData::Instance();
    if (!data) return;
    const RewardedInterstitialData& offer = data->_rewardedInterstitialData;
    if (_isRewardCoin) {
        _amountReward = offer.Coins;
        return;
    }
    // None when the chances add up to no more than the draw: the offer stays as it was.
    if (const auto drawn = offer.DrawBooster(Engine::Random::Range(0, 100))) {
        _booster = drawn->first;
        _amountReward = drawn->second;
    }
}

void UIIntroScreen::Start() {
    ScreenHandler::ResolveInjection(*this);
    WriteCountdown();
}

// The new _showing number makes answers to an earlier showing stale, and resetting _ended and
// _canShowAds lets this one run and ask again.
void UIIntroScreen::OnEnable() {
    UIBase::OnEnable();
    // Every showing counts down afresh and may ask for its own video.
    ++_showing;
    _timer = kCountdown;
    _countTime = 0;
    _canShowAds = true;
    _ended = false;
    WriteCountdown();
}

void UIIntroScreen::OnDisable() {
    UIBase::OnDisable();
    _timer = kCountdown;
    StopPulse();
}

void UIIntroScreen::OnDestroy() {
    _sequenceExit.Kill();
    UIBase::OnDestroy();
}

void UIIntroScreen::WriteCountdown() {
    if (Engine::Text* text = _txtCountDownTime.Get())
        text->SetText(
            ReplaceFirst(RewardScreenText::Get("intro_countdown"), "{0}", std::to_string(_timer)));
}

void UIIntroScreen::Update() {
    if (_ended) return;
    _countTime += world().time().deltaTime;
    // A tick takes a little over a second, as the remainder is dropped. From 5 the ticks write 4,
    // 3, 2, 1 and 0, and the one reaching 0 falls through to the video request.
    if (_countTime > 1) {
        _countTime = 0;
        --_timer;
        // Ticking goes on below zero while the video is pending; this keeps negative numbers off
        // the screen.
        if (_timer >= 0) WriteCountdown();
        if (_timer > 0) return;
    }
    if (_timer > 0 || !_canShowAds) return;
    // Update keeps running until the answer comes, so this is cleared first to hold the showing to
    // one request.
    _canShowAds = false;
    PulseExit();
    const int showing = _showing;
    auto answered = [this, showing](bool watched) {
        // Only the showing that asked, and only if nothing ended it meanwhile.
        if (_ended || showing != _showing) return;
        // Credits first: the opener called from Finish may spend one of the boosters just granted.
        if (watched) AddReward();
        Finish(watched ? Result::Rewarded : Result::Skip);
    };
    // With no ads manager the offer ends as Skip, so the opener still gets its answer.
    if (!_multiAdsManager) {
        answered(false);
        return;
    }
    RewardedVideo::Await(
        _multiAdsManager->ShowRewardedInterstitial(Track::Category::dialog_intro_screen), *this,
        std::move(answered));
}

void UIIntroScreen::PulseExit() {
    StopPulse();
    Engine::GameObject* exit = _imageExit ? &_imageExit->gameObject() : nullptr;
    if (!exit) return;
    _sequenceExit = Engine::Tween::Sequence(*exit);
    for (int i = 0; i < 3; ++i) {
        _sequenceExit.Append(Engine::Tween::Scale(*exit, kExitPulseScale, kExitPulseHalf))
            .Append(Engine::Tween::Scale(*exit, 1.0f, kExitPulseHalf));
    }
    // Three beats of 0.3 up and 0.3 down make 1.8, and the pause of 1 brings a loop to 2.8. It
    // repeats until killed.
    _sequenceExit.AppendInterval(1).SetLoops(-1);
}

void UIIntroScreen::StopPulse() {
    _sequenceExit.Kill();
    // Killing can leave the image mid-beat, so its scale is put back to 1.
    if (Engine::Image* exit = _imageExit.Get()) exit->transform().SetLocalScale({1, 1, 1});
}

void UIIntroScreen::OnClickSkip() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_intro_screen, "exit");
    // A click after the video was asked for still ends the showing as Close, and the answer that
    // follows is dropped without a reward.
    if (_ended) return;
    Finish(Result::Close);
}

void UIIntroScreen::Finish(Result result) {
    // Set before the opener is called, so a click or an answer arriving later does not end the
    // showing twice.
    _ended = true;
    gameObject().SetActive(false);
    if (DidHideCallback) DidHideCallback(result);
}

void UIIntroScreen::AddReward() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    using namespace Track;
    const int level = CurrentLevel();
    if (_isRewardCoin) {
        _textRewardedType = _amountReward > 1 ? "coins" : "coin";
        RewardCredit::Credit(*data, RewardKind::Coins(), _amountReward);
        ManagerFirebase::TrackSoftCurrency(Category::dialog_intro_screen, level,
                                           SinkType::sink_rewarded_ad, SourceType::source_not_set,
                                           1);
        ManagerFirebase::TrackSoftCurrency(Category::dialog_intro_screen, level,
                                           SinkType::sink_not_set, SourceType::source_coins,
                                           _amountReward);
        ManagerConversion::TrackWatchAdSoftCurrency();
    } else {
        _textRewardedType = BoosterRewardWord(_booster, _amountReward);
        RewardCredit::Credit(*data, RewardKind::Of(_booster), _amountReward);
        ManagerFirebase::TrackBooster(Category::dialog_intro_screen, level,
                                      BoosterResult::booster_rewarded,
                                      ManagerFirebase::GetBoosterPack(_booster), _amountReward);
        ManagerConversion::TrackBuyBooster(_booster);
        ManagerConversion::TrackWatchAdBooster(_booster);
    }
    // Follows the credit, so that whatever reacts finds the new amounts.
    RewardCredit::AssetsChanged();
    data->Save();
}

}  // namespace App
