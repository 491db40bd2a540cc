/*
 * Shows a won run's earnings and holds them in ManagerData's earn fields until the popup is
 * destroyed. Start injects the managers and fills the labels; a fully watched video adds coins to
 * the earn field, refreshes the labels and loads the play scene. OnDestroy is the one place here
 * that moves the earnings into the player's balance, so whatever adds to them must run before it.
 */
#include "game/screens/results/UIWin.h"

#include <cmath>
#include <cstdio>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIPlay.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {
constexpr Track::Category kCategory = Track::Category::dialog_level_completed;
}  // namespace

std::string UIWin::TimeText(float seconds) {
    // Zero or negative time gives "00:00", and fractions are dropped: 125.9 becomes 125, shown as
    // "02:05". Hours are not split off, so 3600 reads "60:00".
    const long whole = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

void UIWin::Start() {
    ScreenHandler::ResolveInjection(*this);
    UpdateInfo();
}

void UIWin::OnEnable() {
    UIBase::OnEnable();
    ManagerConversion::TrackCompleteLevel();
}

void UIWin::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_victory);
}

void UIWin::UpdateInfo() {
    const ManagerData* data = ManagerData::Instance();
    if (!data) return;
    if (Engine::Text* t = _time.Get()) t->SetText(TimeText(data->_earnTime));
    if (Engine::Text* t = _score.Get()) t->SetText(std::to_string(data->_earnScore));
    // A zero amount leaves the label as authored; it is switched on only when there is something
    // to show.
    if (Engine::Text* t = _coin.Get(); t && data->_earnCoin > 0) {
        t->SetText(std::to_string(data->_earnCoin));
        t->gameObject().SetActive(true);
    }
    if (Engine::Text* t = _gem.Get(); t && data->_earnGem > 0) {
        t->SetText(std::to_string(data->_earnGem));
        t->gameObject().SetActive(true);
    }
}

void UIWin::OnClickVideo() {
    ScreenHandler::Click(_logManager, kCategory, "video rewarded");
    // Disabled before the wait, so a second tap cannot start another video. Nothing here enables
    // it again, even when the video earns nothing.
    if (Engine::Button* button = _btnVideoRewards.Get()) button->SetInteractable(false);
    WatchVideo(this, _multiAdsManager).Forget();
}

Engine::Task<void> UIWin::WatchVideo(Engine::Handle<UIWin> self,
                                     std::shared_ptr<IMultiAdsManager> ads) {
    const bool earned = co_await ScreenHandler::RewardedVideo(ads, kCategory);
    // The popup can be gone by the time the video ends, so it is looked up through the handle
    // again after the wait.
    if (UIWin* popup = self.Get(); popup && earned) popup->ClaimReward();
}

void UIWin::ClaimReward() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    // Goes to the run's earnings, not the balance: 500 earned becomes 2500, and OnDestroy credits
    // the sum.
    data->_earnCoin += kVideoCoins;
    if (Engine::Button* button = _btnVideoRewards.Get()) button->SetInteractable(false);
    UpdateInfo();
    data->Save();
    ManagerFirebase::TrackSoftCurrency(kCategory, data->_currentLevel,
                                       Track::SinkType::sink_rewarded_ad,
                                       Track::SourceType::source_not_set, 1);
    ManagerFirebase::TrackSoftCurrency(kCategory, data->_currentLevel,
                                       Track::SinkType::sink_not_set,
                                       Track::SourceType::source_coins, kVideoCoins);
    ManagerConversion::TrackWatchAdSoftCurrency();
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

void UIWin::OnClickNextLevel() {
    ScreenHandler::Click(_logManager, kCategory, "next level");
    gameObject().SetActive(false);
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

void UIWin::OnDestroy() {
    if (ManagerData* data = ManagerData::Instance()) {
        // The balance is raised before the event, so listeners to UpdateAssets read the new
        // totals. The earn fields are cleared only after the tracking below has read them.
        data->_coin += data->_earnCoin;
        data->_gem += data->_earnGem;
        ScreenHandler::Raise(MyEventID::UpdateAssets);
        ManagerFirebase::TrackSoftCurrency(kCategory, data->_currentLevel,
                                           Track::SinkType::sink_free,
                                           Track::SourceType::source_not_set, 1);
        ManagerFirebase::TrackSoftCurrency(kCategory, data->_currentLevel,
                                           Track::SinkType::sink_not_set,
                                           Track::SourceType::source_coins, data->_earnCoin);
        // As the result screen does: credited once, and on disk at once.
        data->_earnCoin = 0;
        data->_earnGem = 0;
        data->Save();
    }
    UIBase::OnDestroy();
}

}  // namespace App
