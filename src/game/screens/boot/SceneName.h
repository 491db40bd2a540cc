#pragma once

#include <cstdint>

namespace App::Helpers {

// The scenes named by value rather than by text (the developer commands open these).
enum class SceneName : int32_t { PlayScene = 0 };

}  // namespace App::Helpers
