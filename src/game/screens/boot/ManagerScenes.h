#pragma once

#include <string>

#include "game/core/Singleton.h"
#include "game/screens/boot/MySceneID.h"

namespace App {

// Scene changes made by name, through the loading scene when asked; and, every frame, the
// display kept from dimming while the game runs.
class ManagerScenes : public Singleton<ManagerScenes> {
public:
    static constexpr int kNeverSleep = -1;

    std::string currentScene;  // the name last passed to OpenScene
    MySceneID mySceneId = MySceneID::AdventureMode;

    // Stores the name, then loads it asynchronously, or the loading scene when
    // `ShowLoadingScene` (which then loads ManagerData._sceneName).
    void OpenScene(const std::string& SceneName, bool ShowLoadingScene);

    void Update() override;
};

}  // namespace App
