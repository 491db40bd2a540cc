#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"

namespace App {

// What one animation step of a skill does.
enum class AnimParameter : int32_t { WaitASecond = 0, SetBool = 1, SetTrigger = 2 };

std::vector<Engine::EnumName> EnumNames(AnimParameter);

}  // namespace App
