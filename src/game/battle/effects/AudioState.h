/*
 * Commands for one sound channel; ManagerAudio::Apply turns them into source calls.
 */
#pragma once

#include <cstdint>

namespace App {

enum class AudioState : int32_t {
    Pause = 0,
    Resume = 1,
    Stop = 2,
};

}  // namespace App
