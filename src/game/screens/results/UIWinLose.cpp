/*
 * Runs the result scene around ManagerData: Start settles win or lose, fills the labels and stars,
 * then moves a won level on. The order matters, since the level label and the play event need the
 * level just played, while IncreaseLevel needs the _won flag set by UpdateWinLose. Button handlers
 * then pick the next scene, reading _won and _advanced to tell which level the player stands on.
 * Coins stay in the run's earn fields, where a video can still double them, until OnDestroy
 * credits them.
 */
#include "game/screens/results/UIWinLose.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIHome.h"
#include "game/screens/home/UIPlay.h"
#include "game/screens/rewards/UILuckyWheel.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUpgrade.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

constexpr Track::Category kCategory = Track::Category::scene_win_lose;

// Also switches the object on, for labels that may be inactive; SetText below leaves visibility
// alone.
void ShowText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) {
        t->SetText(value);
        t->gameObject().SetActive(true);
    }
}

void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}

void SoftCurrency(const ManagerData& data, Track::SinkType sink, Track::SourceType source,
                  int value) {
    ManagerFirebase::TrackSoftCurrency(kCategory, data._currentLevel, sink, source, value);
}

}  // namespace

void UIWinLose::Start() {
    ScreenHandler::ResolveInjection(*this);
    // Must come before IncreaseLevel, which changes the current level and reads _won.
    UpdateWinLose();
    UpdateInfo();
    UpdateStar();
    IncreaseLevel();
    UpdateUpgradeRedDot();
}

void UIWinLose::PlayEnableAudio() {
    if (ManagerAudio* audio = ManagerAudio::Instance()) audio->SetAudioState(AudioState::Pause);
}

void UIWinLose::UpdateWinLose() {
    const ManagerData* data = ManagerData::Instance();
    // Without ManagerData the screen counts as lost, so the lose objects show and no level is
    // advanced.
    _won = data && !data->_isLose;
    // The lists hold pointers to the handles, so the handles themselves are not copied.
    for (const auto* o : {&_titleWin, &_backgroundLevelWin, &_nextButton, &_replayButton})
        ScreenHandler::Show(*o, _won);
    for (const auto* o : {&_titleLose, &_backgroundLevelLose, &_retryButton, &_luckywheelButton})
        ScreenHandler::Show(*o, !_won);
    if (!data) return;
    SetText(_level, "LEVEL " + std::to_string(data->_currentLevel));
    if (_won) {
        ManagerFirebase::TrackPlay(Track::Category::scene_playing, data->_currentLevel,
                                   Track::LevelResult::level_completed);
        ManagerConversion::TrackCompleteLevel();
    } else {
        ManagerFirebase::TrackPlay(Track::Category::scene_playing, data->_currentLevel,
                                   Track::LevelResult::level_fail);
    }
}

void UIWinLose::UpdateInfo() {
    const ManagerData* data = ManagerData::Instance();
    if (!data) return;
    SetText(_score, "Score : " + std::to_string(data->_earnScore));
    ShowText(_coin, std::to_string(data->_earnCoin));
    // The offer shows the total after doubling: with 300 earned, _coin reads 300 and _bonusCoin
    // 600. After the claim _earnCoin is 600, so _coin and _bonusCoinLock both read 600.
    SetText(_bonusCoin, std::to_string(2 * data->_earnCoin));
    SetText(_bonusCoinLock, std::to_string(data->_earnCoin));
    ShowText(_gem, std::to_string(data->_earnGem));
}

void UIWinLose::UpdateStar() {
    const ManagerData* data = ManagerData::Instance();
    // Stars fill from the front: 2 earned shows indexes 0 and 1 and hides the rest. Without data
    // all are hidden.
    const int stars = data ? data->earnStar : 0;
    for (std::size_t i = 0; i < starOns.size(); ++i)
        ScreenHandler::Show(starOns[i], static_cast<int>(i) < stars);
}

void UIWinLose::IncreaseLevel() {
    ManagerData* data = ManagerData::Instance();
    // A lost run returns here with _advanced still false, so the level stays as it was.
    if (!_won || !data) return;
    // The last level has no next one: the player stays on it.
    _advanced = data->_currentLevel < data->_maxLevel;
    if (_advanced) data->Won();
    // At once, so that a game killed on this screen keeps the level it reached.
    data->Save();
}

void UIWinLose::UpdateUpgradeRedDot() {
    const ManagerData* data = ManagerData::Instance();
    ScreenHandler::Show(redDotUpgrade, data && data->IsCanUpgradeShip());
}

void UIWinLose::OnClickVideo() {
    ScreenHandler::Click(_logManager, kCategory, "video rewarded");
    // Disabled before the wait, so only one video can be started from this button.
    if (Engine::Button* button = _btnVideoRewards.Get()) button->SetInteractable(false);
    // The coroutine is given a handle, not a bare pointer, because the screen may be destroyed
    // while the video plays.
    WatchVideo(this, _multiAdsManager).Forget();
}

Engine::Task<void> UIWinLose::WatchVideo(Engine::Handle<UIWinLose> self,
                                         std::shared_ptr<IMultiAdsManager> ads) {
    const bool earned = co_await ScreenHandler::RewardedVideo(ads, kCategory);
    // Not watched to its end: the offer is spent for this screen.
    if (UIWinLose* screen = self.Get(); screen && earned) screen->ClaimReward();
}

void UIWinLose::ClaimReward() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    // Reported before the doubling, while _earnCoin still equals the extra amount the video
    // brings: 300 for a run of 300.
    SoftCurrency(*data, Track::SinkType::sink_rewarded_ad, Track::SourceType::source_not_set, 1);
    SoftCurrency(*data, Track::SinkType::sink_not_set, Track::SourceType::source_coins,
                 data->_earnCoin);
    ManagerConversion::TrackWatchAdSoftCurrency();
    // Tells OnDestroy that half of _earnCoin has already been reported.
    _isRewardedX2 = true;
    data->_earnCoin *= 2;
    if (Engine::Button* button = _btnVideoRewards.Get()) button->SetInteractable(false);
    // The lock button takes the place of the offer once it has been claimed.
    if (Engine::Button* lock = _btnVideoRewardsLock.Get()) lock->gameObject().SetActive(true);
    if (Engine::Text* bonus = _bonusCoin.Get()) bonus->gameObject().SetActive(false);
    // Follows the doubling, so the labels show the new amount.
    UpdateInfo();
    data->Save();
}

void UIWinLose::OnDestroy() {
    if (ManagerData* data = ManagerData::Instance()) {
        // Only the run's own share is reported here. After a doubling to 600 that is 300, as
        // ClaimReward reported the other 300; without a video the whole amount goes out.
        SoftCurrency(*data, Track::SinkType::sink_not_set, Track::SourceType::source_coins,
                     _isRewardedX2 ? data->_earnCoin / 2 : data->_earnCoin);
        SoftCurrency(*data, Track::SinkType::sink_free, Track::SourceType::source_not_set, 1);
        SoftCurrency(*data, Track::SinkType::sink_not_set, Track::SourceType::source_gems,
                     data->_earnGem);
        // The full amount is credited, doubled or not. This must come before the earn fields are
        // cleared, and before the event, so listeners see the new balance.
        data->_coin += data->_earnCoin;
        data->_gem += data->_earnGem;
        ScreenHandler::Raise(MyEventID::UpdateAssets);
        // Cleared on leaving, so the next run does not start with the revive flag set.
        data->_reviveIsShowed = false;
        // Credited once: the run's earnings are spent, and the credit is on disk at once.
        data->_earnCoin = 0;
        data->_earnGem = 0;
        data->Save();
    }
    UIBase::OnDestroy();
}

void UIWinLose::OnClickNextLevel() {
    ScreenHandler::Click(_logManager, kCategory, "next level");
    gameObject().SetActive(false);
    // A win without an advance means the last level was beaten. A lost run does not take this
    // branch and would load the play scene.
    if (_won && !_advanced) {
        // After the last level there is no next one to play.
        ScreenHandler::LoadScene<UIHome>(_sceneManager, MySceneNames::Home);
        return;
    }
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

void UIWinLose::OnClickReplay() {
    ScreenHandler::Click(_logManager, kCategory, "replay");
    // IncreaseLevel has already moved a won level on, so a win on level 5 stands at 6 here and is
    // taken back to 5. The lower bound keeps the level at 1 or above.
    ManagerData* data = ManagerData::Instance();
    if (data) {
        ManagerFirebase::TrackPlay(kCategory, data->_currentLevel,
                                   Track::LevelResult::level_restart);
        // Back to the level just won (which the player is still on after the last level).
        if (_advanced) data->_currentLevel = std::max(data->_currentLevel - 1, 1);
    }
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

void UIWinLose::OnClickRetry() {
    ScreenHandler::Click(_logManager, kCategory, "retry");
    // No level correction is needed after a loss, because IncreaseLevel left the current level
    // alone.
    if (const ManagerData* data = ManagerData::Instance())
        ManagerFirebase::TrackPlay(kCategory, data->_currentLevel,
                                   Track::LevelResult::level_restart);
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

void UIWinLose::OnClickShop() {
    ScreenHandler::Click(_logManager, kCategory, "shop");
    UIShop::Open(true, false, false);
}

void UIWinLose::OnClickUpgrade() {
    ScreenHandler::Click(_logManager, kCategory, "upgrade");
    ScreenHandler::LoadScene<UIUpgrade>(_sceneManager, MySceneNames::UpgradeScene);
}

void UIWinLose::OnClickHome() {
    ScreenHandler::Click(_logManager, kCategory, "home");
    ScreenHandler::LoadScene<UIHome>(_sceneManager, MySceneNames::Home);
}

void UIWinLose::OnClickLuckyWheel() {
    ScreenHandler::Click(_logManager, kCategory, "lucky wheel");
    // The wheel opens over this scene, with no scene load; without an instance the click is only
    // logged.
    if (UILuckyWheel* wheel = UIBase<UILuckyWheel>::GetInstance())
        wheel->gameObject().SetActive(true);
}

}  // namespace App
