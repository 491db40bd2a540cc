#pragma once

#include <memory>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The result scene's screen: the level, score, coins, gems and stars of the run that just
// ended; a won level moves the player on to the next one. A video may double the run's coins
// once. The run's coins and gems are credited when the scene is left (and saved at once, and
// cleared from the run, so that no run is credited twice).
class UIWinLose : public UIBase<UIWinLose> {
public:
    // Authored.
    Engine::Handle<Engine::Text> _level;
    Engine::Handle<Engine::Text> _score;
    Engine::Handle<Engine::Text> _coin;
    Engine::Handle<Engine::Text> _gem;
    Engine::Handle<Engine::Text> _bonusCoin;
    Engine::Handle<Engine::Text> _bonusCoinLock;
    Engine::Handle<Engine::Button> _btnVideoRewards;
    Engine::Handle<Engine::Button> _btnVideoRewardsLock;
    Engine::Handle<Engine::GameObject> _titleWin;
    Engine::Handle<Engine::GameObject> _titleLose;
    Engine::Handle<Engine::GameObject> _backgroundLevelWin;
    Engine::Handle<Engine::GameObject> _backgroundLevelLose;
    Engine::Handle<Engine::GameObject> _nextButton;
    Engine::Handle<Engine::GameObject> _replayButton;
    Engine::Handle<Engine::GameObject> _retryButton;
    Engine::Handle<Engine::GameObject> _luckywheelButton;
    Engine::Handle<Engine::GameObject> redDotUpgrade;
    std::vector<Engine::Handle<Engine::GameObject>> starOns;

    // Run state.
    bool _isRewardedX2 = false;
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<Halvorin::ISceneManager> _sceneManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    void Start() override;
    void OnDestroy() override;
    void PlayEnableAudio() override;

    void OnClickVideo();
    void OnClickNextLevel();
    void OnClickShop();
    void OnClickUpgrade();
    void OnClickHome();
    void OnClickReplay();
    void OnClickRetry();
    void OnClickLuckyWheel();

    void UpdateWinLose();
    void UpdateInfo();
    void UpdateStar();
    void IncreaseLevel();
    void UpdateUpgradeRedDot();
    void ClaimReward();

    static void Fields(Engine::FieldTable<UIWinLose>& f) {
        f.Field("_level", &UIWinLose::_level)
            .Field("_score", &UIWinLose::_score)
            .Field("_coin", &UIWinLose::_coin)
            .Field("_gem", &UIWinLose::_gem)
            .Field("_bonusCoin", &UIWinLose::_bonusCoin)
            .Field("_bonusCoinLock", &UIWinLose::_bonusCoinLock)
            .Field("_btnVideoRewards", &UIWinLose::_btnVideoRewards)
            .Field("_btnVideoRewardsLock", &UIWinLose::_btnVideoRewardsLock)
            .Field("_titleWin", &UIWinLose::_titleWin)
            .Field("_titleLose", &UIWinLose::_titleLose)
            .Field("_backgroundLevelWin", &UIWinLose::_backgroundLevelWin)
            .Field("_backgroundLevelLose", &UIWinLose::_backgroundLevelLose)
            .Field("_nextButton", &UIWinLose::_nextButton)
            .Field("_replayButton", &UIWinLose::_replayButton)
            .Field("_retryButton", &UIWinLose::_retryButton)
            .Field("_luckywheelButton", &UIWinLose::_luckywheelButton)
            .Field("redDotUpgrade", &UIWinLose::redDotUpgrade)
            .Field("starOns", &UIWinLose::starOns);
    }
    static void Handlers(Engine::HandlerTable<UIWinLose>& h) {
        h.Base<UIBase<UIWinLose>>()
            .Method("OnClickVideo", &UIWinLose::OnClickVideo)
            .Method("OnClickNextLevel", &UIWinLose::OnClickNextLevel)
            .Method("OnClickShop", &UIWinLose::OnClickShop)
            .Method("OnClickUpgrade", &UIWinLose::OnClickUpgrade)
            .Method("OnClickHome", &UIWinLose::OnClickHome)
            .Method("OnClickReplay", &UIWinLose::OnClickReplay)
            .Method("OnClickRetry", &UIWinLose::OnClickRetry)
            .Method("OnClickLuckyWheel", &UIWinLose::OnClickLuckyWheel);
    }
    static auto InjectedMembers() {
        return Halvorin::InjectAttribute::Members(
            &UIWinLose::_logManager, &UIWinLose::_sceneManager, &UIWinLose::_multiAdsManager);
    }

private:
    static Engine::Task<void> WatchVideo(Engine::Handle<UIWinLose> self,
                                         std::shared_ptr<IMultiAdsManager> ads);

    bool _won = false;
    // Whether the win moved the player on: not after the last level, which has no next one.
    bool _advanced = false;
};

}  // namespace App
