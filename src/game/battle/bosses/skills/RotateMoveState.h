#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// Where a boss's free roam (BossRotateMove) stands.
enum class RotateMoveState : int32_t { Unknown = 0, MoveAround = 1, MoveBack = 2 };

std::vector<Engine::EnumName> EnumNames(RotateMoveState);

}  // namespace App
