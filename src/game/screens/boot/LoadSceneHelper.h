#pragma once

#include <string>

#include "game/screens/boot/SceneName.h"

namespace App {

class LoadSceneHelper {
public:
    // "PlayScene" for PlayScene; every other value is "".
    static std::string SceneNameToString(Helpers::SceneName sceneName);
    // Loads that scene synchronously (at the end of the frame when called during one).
    static void LoadSceneInstantly(Helpers::SceneName sceneName);
};

}  // namespace App
