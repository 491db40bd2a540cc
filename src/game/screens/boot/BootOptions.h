#pragma once

#include <string>

#include "game/cheats/CheatHandler.h"

namespace App {

// How the program asks the start-up sequence to end: the scene to start with instead of the
// player's ("" for "Level1" or "Home"), and whether developer commands are wanted.
struct BootOptions {
    std::string firstScene;
    Cheats::CheatHandler::StartOptions developer;
};

}  // namespace App
