#include "game/screens/seams/LaterScreens.h"

#include <string>

#include "engine/content/Scenes.h"
#include "engine/core/Log.h"
#include "game/progress/ManagerData.h"
#include "game/screens/base/ScreenHandler.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/boot/UILoading.h"
#include "game/screens/home/UIHome.h"

namespace App::Seams {

namespace {

void LoadUntyped(const std::shared_ptr<Halvorin::ISceneManager>& scenes, const char* name) {
    if (scenes) scenes->LoadScene(name).Forget();
}

}  // namespace

void LaterScreens::OpenPlayScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes) {
    if (Engine::Scenes::SceneExists(MySceneNames::PlayScene)) {
        LoadUntyped(scenes, MySceneNames::PlayScene);
        return;
    }
    ManagerData* data = ManagerData::Instance();
    const std::string level =
        MySceneNames::LevelPrefix + std::to_string(data ? data->_currentLevel : 1);
    if (data && Engine::Scenes::SceneExists(level)) {
        data->_sceneName = level;
        ScreenHandler::LoadScene<UILoading>(scenes, MySceneNames::Loading);
    } else {
        Engine::Log::Warning("There is no scene \"" + level + "\" to play; going home");
        ScreenHandler::LoadScene<UIHome>(scenes, MySceneNames::Home);
    }
}

void LaterScreens::OpenUpgradeScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes) {
    if (Engine::Scenes::SceneExists(MySceneNames::UpgradeScene)) {
        LoadUntyped(scenes, MySceneNames::UpgradeScene);
        return;
    }
    Engine::Log::Warning("The upgrade screen is not built yet: it cannot open");
}

void LaterScreens::OpenLuckyWheel() {
    Engine::Log::Warning("The lucky wheel is not built yet: it cannot open");
}

}  // namespace App::Seams
