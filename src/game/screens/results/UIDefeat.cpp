/*
 * Fills the defeat popup from the shared ManagerData and reports the failed level once on start.
 * Start resolves the injected managers first, because the click handlers pass them on for logging
 * and scene loading.
 */
#include "game/screens/results/UIDefeat.h"

#include <string>

#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIHome.h"
#include "game/screens/home/UIPlay.h"
#include "game/screens/results/UIWin.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {
constexpr Track::Category kCategory = Track::Category::dialog_level_fail;
}  // namespace

void UIDefeat::Start() {
    ScreenHandler::ResolveInjection(*this);
    const ManagerData* data = ManagerData::Instance();
    if (data) {
        // Uses the win popup's formatter, so both popups show a run's time alike.
        if (Engine::Text* t = _time.Get()) t->SetText(UIWin::TimeText(data->_earnTime));
        if (Engine::Text* t = _score.Get()) t->SetText(std::to_string(data->_earnScore));
    }
    // Sent even when there is no ManagerData, with 0 as the level.
    ManagerFirebase::TrackPlay(kCategory, data ? data->_currentLevel : 0,
                               Track::LevelResult::level_fail);
}

void UIDefeat::PlayEnableAudio() {
    ScreenHandler::PlaySound(&ManagerAudio::_lose);
}

void UIDefeat::OnClickUpgrade() {
    ScreenHandler::Click(_logManager, kCategory, "upgrade");
    // Set before the load, so the flag is already there when the home scene starts.
    if (ManagerData* data = ManagerData::Instance()) data->_showUpgrade = true;
    ScreenHandler::LoadScene<UIHome>(_sceneManager, MySceneNames::Home);
}

void UIDefeat::OnClickRestart() {
    ScreenHandler::Click(_logManager, kCategory, "restart");
    ScreenHandler::LoadScene<UIPlay>(_sceneManager, MySceneNames::PlayScene);
}

}  // namespace App
