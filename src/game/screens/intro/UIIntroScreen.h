#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/progress/Booster.h"
#include "game/screens/base/UIBase.h"
#include "game/screens/intro/Result.h"
#include "game/screens/intro/RewardInterstitialPopupType.h"

namespace App {

// Announces a rewarded interstitial: the occasion, the reward on offer (coins, or a booster
// drawn from the offer table), and a five-second countdown, after which the video is asked for;
// its reward is granted only when it was watched to its end. The player may close it before.
// Each showing ends once, hiding the screen and telling the opener how: Close (closed by the
// player), Skip (the video was not watched to its end) or Rewarded. Shown again, it counts down
// afresh.
class UIIntroScreen : public UIBase<UIIntroScreen> {
public:
    static constexpr int kCountdown = 5;  // seconds

    Engine::Handle<Engine::Text> _txtDescriptionReward;
    Engine::Handle<Engine::Text> _txtInfoReward;     // "+2000"
    Engine::Handle<Engine::Text> _txtCountDownTime;  // "Video starting in 5..."
    Engine::Handle<Engine::Text> _txtTitle;          // the occasion, in words
    Engine::Handle<Engine::Image> _imageTitle;
    Engine::Handle<Engine::Image> _imageReward;
    Engine::Handle<Engine::Image> _imageExit;  // pulses once the video is asked for

    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    // Told how the showing ended.
    std::function<void(Result)> DidHideCallback;

    // Opens the offer for the occasion (the pre-level screen: Play, before the level starts)
    // and tells `didHide` how it ended.
    static UIIntroScreen* Offer(RewardInterstitialPopupType type, bool isRewardCoin,
                                const std::string& description,
                                std::function<void(Result)> didHide);

    void SetRewardInterstitialPopupType(RewardInterstitialPopupType type);
    void SetDescriptionReward(const std::string& description);
    void SetAmountReward(int amount);
    void SetBooster(Booster booster);
    // Draws the reward from the offer table, then shows it.
    void SetIsRewardCoin(bool isRewardCoin);

    RewardInterstitialPopupType rewardInterstitialPopupType() const {
        return _rewardInterstitialPopupType;
    }
    int AmountReward() const { return _amountReward; }
    Booster booster() const { return _booster; }
    bool IsRewardCoin() const { return _isRewardCoin; }
    int timer() const { return _timer; }
    // The word for the reward last granted ("coins", "bullets", "bom", ...).
    const std::string& TextRewardedType() const { return _textRewardedType; }

    void OnClickSkip();

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    static void Fields(Engine::FieldTable<UIIntroScreen>& f) {
        f.Field("_txtDescriptionReward", &UIIntroScreen::_txtDescriptionReward)
            .Field("_txtInfoReward", &UIIntroScreen::_txtInfoReward)
            .Field("_txtCountDownTime", &UIIntroScreen::_txtCountDownTime)
            .Field("_txtTitle", &UIIntroScreen::_txtTitle)
            .Field("_imageTitle", &UIIntroScreen::_imageTitle)
            .Field("_imageReward", &UIIntroScreen::_imageReward)
            .Field("_imageExit", &UIIntroScreen::_imageExit);
    }
    static void Handlers(Engine::HandlerTable<UIIntroScreen>& h) {
        h.Base<UIBase<UIIntroScreen>>().Method("OnClickSkip", &UIIntroScreen::OnClickSkip);
    }
    static auto InjectedMembers() {
        // The policy first: a lookup that fails stops the filling, and the log manager is the
        // one a screen can do without.
        return Halvorin::InjectAttribute::Members(&UIIntroScreen::_multiAdsManager,
                                                  &UIIntroScreen::_logManager);
    }

private:
    void RandomReward();
    void AddReward();
    void WriteCountdown();
    void ShowReward();
    void PulseExit();
    void StopPulse();
    // Ends the showing: hidden, then the opener is told.
    void Finish(Result result);

    RewardInterstitialPopupType _rewardInterstitialPopupType = RewardInterstitialPopupType::Play;
    std::string _descriptionReward;
    int _amountReward = 1;
    Booster _booster = Booster::BoosterHeart;
    bool _isRewardCoin = false;
    float _countTime = 0;
    int _timer = kCountdown;
    bool _canShowAds = true;
    bool _ended = false;  // this showing has ended (skipped, or the video answered)
    int _showing = 0;     // counts the showings, so a late answer finds its own
    std::string _textRewardedType;
    Engine::Sequence _sequenceExit;
};

}  // namespace App
