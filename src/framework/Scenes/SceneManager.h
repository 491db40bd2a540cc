#pragma once

#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin {

// Scene changes through the engine's asynchronous scene loading.
class SceneManager final : public ISceneManager {
public:
    using ISceneManager::LoadScene;
    Engine::Task<void> LoadScene(std::string sceneName) override;
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::SceneManager> : Interfaces<ISceneManager> {};
