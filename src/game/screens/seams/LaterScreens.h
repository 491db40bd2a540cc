#pragma once

#include <memory>

#include "framework/Scenes/ISceneManager.h"

namespace App::Seams {

// Where the menus and the battle's result screens lead.
class LaterScreens {
public:
    // The pre-level screen, "PlayScene" (controller UIPlay).
    static void OpenPlayScene(const std::shared_ptr<Halvorin::ISceneManager>& scenes);
    // The lucky wheel popup over the current screen.
    static void OpenLuckyWheel();
};

}  // namespace App::Seams
