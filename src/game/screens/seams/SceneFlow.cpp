/*
 * Starts a scene change and returns without waiting for its result.
 */
#include "game/screens/seams/SceneFlow.h"

#include "engine/content/Scenes.h"
#include "engine/core/Log.h"

namespace App::Seams {

namespace {
// Pointer and name are taken by value: the coroutine can outlive the call to Load, and references
// could then dangle.
Engine::Task<void> LoadThrough(std::shared_ptr<Halvorin::ISceneManager> sceneManager,
                               std::string sceneName) {
    // After Forget no caller is left to receive an exception, so it ends here.
    try {
        co_await sceneManager->LoadScene(sceneName);
    } catch (const std::exception& e) {
        Engine::Log::Error("Cannot load the scene \"" + sceneName + "\": " + e.what());
    }
}
}  // namespace

void SceneFlow::Load(const std::string& sceneName,
                     const std::shared_ptr<Halvorin::ISceneManager>& sceneManager) {
    if (sceneManager) {
        LoadThrough(sceneManager, sceneName).Forget();
    } else {
        Engine::Scenes::LoadScene(sceneName);
    }
}

}  // namespace App::Seams
