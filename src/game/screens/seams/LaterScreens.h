#pragma once

#include <memory>

#include "framework/Scenes/ISceneManager.h"

namespace App::Seams {

// SEAM (pre-level, upgrade and lucky-wheel screens): where the battle's result screens lead
// until those screens exist; the later step loads them with their controllers (UIPlay,
// UIUpgrade) and opens UILuckyWheel.
class LaterScreens {
public:
    // "PlayScene" when it exists; until then the level about to be played is loaded through
    // the loading scene ("Level" + ManagerData._currentLevel), or "Home" when there is no such
    // level.
    static void OpenPlayScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes);
    // "UpgradeScene" when it exists; a warning otherwise.
    static void OpenUpgradeScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes);
    // A warning: the lucky wheel popup is not built yet.
    static void OpenLuckyWheel();
};

}  // namespace App::Seams
