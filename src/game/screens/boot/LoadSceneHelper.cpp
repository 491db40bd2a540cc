/*
 * Turns a scene value into its text name and loads it at once; a value without a case yields an
 * empty name, so new values need one.
 */
#include "game/screens/boot/LoadSceneHelper.h"

#include "engine/content/Scenes.h"
#include "game/screens/boot/MySceneNames.h"

namespace App {

std::string LoadSceneHelper::SceneNameToString(Helpers::SceneName sceneName) {
    switch (sceneName) {
        case Helpers::SceneName::PlayScene:
            return MySceneNames::PlayScene;
    }
    return {};
}

void LoadSceneHelper::LoadSceneInstantly(Helpers::SceneName sceneName) {
    Engine::Scenes::LoadScene(SceneNameToString(sceneName));
}

}  // namespace App
