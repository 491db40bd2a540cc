#include "game/screens/home/UIHome.h"

#include <string>

#include "engine/content/Scenes.h"
#include "engine/core/World.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/notifications/ManagerNotification.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/boot/UILoading.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UITopAssets.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

void UIHome::Start() {
    ScreenHandler::ResolveInjection(*this);
    world().time().timeScale = 1;
    ManagerData* data = ManagerData::Instance();
    if (data) data->_gameState = GameState::Home;
    if (ManagerAudio* audio = ManagerAudio::Instance()) {
        audio->SetAudioState(AudioState::Stop);
        audio->PlayMusic(audio->_home);
    }
    if (ManagerNotification* notifications = ManagerNotification::Instance())
        notifications->Initialize();
    ManagerConversion::TrackScene("home");
    UIBase<UITopAssets>::GetInstance();
    if (Engine::Text* level = _txtLevel.Get(); level && data)
        level->SetText(ScreenHandler::Text(TitleKey::Level) + " " +
                       std::to_string(data->_currentLevel));
}

void UIHome::OnClickPlay() {
    ScreenHandler::Click(_logManager, Track::Category::scene_menu, "play");
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    const std::string scene = MySceneNames::LevelPrefix + std::to_string(data->_currentLevel);
    if (!Engine::Scenes::SceneExists(scene)) {
        if (UIConfirm* confirm = UIBase<UIConfirm>::GetInstance())
            confirm->Show(ScreenHandler::Text("OutOfLevel"), nullptr, nullptr, [] {});
        return;
    }
    data->_sceneName = scene;
    ScreenHandler::LoadScene<UILoading>(_sceneManager, MySceneNames::Loading);
}

}  // namespace App
