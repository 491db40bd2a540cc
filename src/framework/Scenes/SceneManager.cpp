/*
 * Loads a scene by name and reports an unknown scene or a failed load as an exception.
 */
#include "framework/Scenes/SceneManager.h"

#include <memory>
#include <stdexcept>

#include "engine/content/Scenes.h"

namespace Halvorin {

Engine::Task<void> SceneManager::LoadScene(std::string sceneName) {
    const std::shared_ptr<Engine::SceneLoad> load = Engine::Scenes::LoadSceneAsync(sceneName);
    if (!load) throw std::invalid_argument("There is no scene \"" + sceneName + "\" to load");
    co_await load->Completion();
    // The end of the wait does not mean success, which is asked for separately.
    if (!load->succeeded()) {
        throw std::runtime_error("The scene \"" + sceneName + "\" could not be loaded");
    }
}

}  // namespace Halvorin
