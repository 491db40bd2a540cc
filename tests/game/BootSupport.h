#pragma once

#include <string>

#include "engine/content/Scenes.h"
#include "engine/core/World.h"
#include "game/GameTestSupport.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/boot/UISplashScene.h"

namespace GameTest {

// Starts as the program does: the boot scene builds, starts and registers the services and the
// persistent managers, then loads `firstScene` ("" for the player's: "Level1" or "Home").
// True once `firstScene` (or, for "", any scene after the boot) is the active scene.
inline bool BootInto(Engine::World& world, const std::string& firstScene, double maxSeconds = 10) {
    App::UISplashScene::Configure({.firstScene = firstScene, .developer = {}});
    if (!Engine::Scenes::LoadScene(App::MySceneNames::Splash)) return false;
    return RunUntil(
        world,
        [&] {
            const std::string active = Engine::Scenes::ActiveSceneName();
            return firstScene.empty() ? active != App::MySceneNames::Splash : active == firstScene;
        },
        maxSeconds);
}

}  // namespace GameTest
