#pragma once

#include <cstdint>
#include <string_view>

namespace App {

enum class WaveState : int32_t {
    Waiting = 0,  // between waves, the next one not yet on screen
    Playing = 1,  // a wave is on screen: the clear check runs
};

std::string_view WaveStateName(WaveState state);

}  // namespace App
