#pragma once

#include <memory>
#include <string>

#include "framework/Scenes/ISceneManager.h"

namespace App::Seams {

// SEAM (scene flow): where the upgrade and settings screens change scene until the game's scene
// flow is on main; the later step points Load at it. Loads through the injected scene manager
// when there is one, else through the engine's scene loading; neither is awaited, and a scene
// that does not exist is one logged error and no change.
class SceneFlow {
public:
    static void Load(const std::string& sceneName,
                     const std::shared_ptr<Halvorin::ISceneManager>& sceneManager);
};

}  // namespace App::Seams
