#pragma once

#include <cstdint>
#include <string_view>

namespace App {

// The battle state (ManagerData._gameState).
enum class GameState : int32_t {
    Home = 0,
    Introduce = 1,
    Playing = 2,
    Paused = 3,
    Ending = 4,
    Failed = 5,  // defined; no rule enters it
    Won = 6,
};

std::string_view GameStateName(GameState state);

}  // namespace App
