/*
 * Freezes the battle while the popup is open and decides how play goes on once it closes. OnEnable
 * keeps the game state in _backup and OnDisable acts on it: Home only restarts time, while another
 * state resumes the battle. The main menu button sets Home itself, then starts the ad, the quit
 * tracking and the scene change, in that order.
 */
#include "game/screens/settings/UIPause.h"

#include "engine/core/Log.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/progress/ManagerData.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/home/UIHome.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

void UIPause::OnEnable() {
    // Resolved here as UIPause: UISettings::Start resolves only the base's list, which lacks
    // _multiAdsManager.
    ScreenHandler::ResolveInjection(*this);
    UISettings::OnEnable();
    world().time().timeScale = 0;
    ScreenHandler::Raise(MyEventID::PauseGame);
    ManagerData* data = ManagerData::Instance();
    // Must be read before Paused overwrites it.
    _backup = data ? data->_gameState : GameState::Home;
    if (data) data->_gameState = GameState::Paused;
    if (ManagerAudio* audio = ManagerAudio::Instance()) {
        audio->SetAudioState(AudioState::Pause);
        audio->SetMusicState(AudioState::Pause);
    }
}

void UIPause::OnDisable() {
    UIBase::OnDisable();
    if (_backup == GameState::Home) {
        world().time().timeScale = 1;
        return;
    }
    ScreenHandler::Raise(MyEventID::ResumeGame);
    ManagerData* data = ManagerData::Instance();
    if (data) data->_gameState = _backup;
    ManagerAudio* audio = ManagerAudio::Instance();
    if (audio) audio->SetMusicState(AudioState::Resume);
    // Without a finger on the play area the battle stays frozen until the next touch.
    if (data && data->_touching) {
        world().time().timeScale = 1;
        if (audio) audio->SetAudioState(AudioState::Resume);
    }
}

void UIPause::OnClickResume() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_pause, "resume");
    gameObject().SetActive(false);
}

void UIPause::OnClickMainMenu() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_pause, "home");
    // Set before the popup closes, so that OnDisable neither raises ResumeGame nor resumes the
    // music on the way home.
    _backup = GameState::Home;
    LeaveToHome(_multiAdsManager, _sceneManager).Forget();
}

// Static, with both managers held by value: nothing awaits this task, so it must not depend on the
// popup still existing.
Engine::Task<void> UIPause::LeaveToHome(std::shared_ptr<IMultiAdsManager> ads,
                                        std::shared_ptr<Halvorin::ISceneManager> scenes) {
    co_await ScreenHandler::InterstitialEndGame(ads, Track::Category::dialog_level_fail);
    const ManagerData* data = ManagerData::Instance();
    ManagerFirebase::TrackPlay(Track::Category::dialog_pause, data ? data->_currentLevel : 0,
                               Track::LevelResult::level_quit);
    if (!scenes) {
        Engine::Log::Error("Cannot go home: no scene manager is registered");
        co_return;
    }
    co_await scenes->LoadScene<UIHome>(MySceneNames::Home);
}

}  // namespace App
