/*
 * Opens scenes by name and renews the no-sleep setting each frame.
 */
#include "game/screens/boot/ManagerScenes.h"

#include "engine/content/Scenes.h"
#include "engine/platform/Display.h"
#include "game/screens/boot/MySceneNames.h"

namespace App {

void ManagerScenes::OpenScene(const std::string& SceneName, bool ShowLoadingScene) {
    currentScene = SceneName;
    // UILoading reads ManagerData._sceneName, not currentScene, so callers wanting the loading
    // scene must set that as well.
    Engine::Scenes::LoadSceneAsync(ShowLoadingScene ? MySceneNames::Loading : SceneName);
}

void ManagerScenes::Update() {
    Engine::Screen::SetSleepTimeout(kNeverSleep);
}

}  // namespace App
