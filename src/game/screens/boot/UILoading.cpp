#include "game/screens/boot/UILoading.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/progress/ManagerData.h"
#include "game/screens/boot/MySceneNames.h"

namespace App {

void UILoading::Start() {
    const ManagerData* data = ManagerData::Instance();
    std::string scene = data ? data->_sceneName : std::string();
    if (scene.empty()) {
        // Nothing chosen to load: going home leaves the player somewhere to choose from.
        Engine::Log::Warning("The loading scene has no level to load; loading Home");
        scene = MySceneNames::Home;
    }
    _asyncOperation = Engine::Scenes::LoadSceneAsync(scene);
    // A level that is not there (logged by the loader) would leave this screen for good.
    if (!_asyncOperation && scene != MySceneNames::Home)
        _asyncOperation = Engine::Scenes::LoadSceneAsync(MySceneNames::Home);
}

void UILoading::Update() {
    if (!_asyncOperation) return;
    if (Engine::GameObject* bar = loadingBar.Get())
        bar->transform().SetLocalScale({_asyncOperation->progress(), 1, 1});
}

}  // namespace App
