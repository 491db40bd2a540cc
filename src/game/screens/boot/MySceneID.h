#pragma once

#include <cstdint>

namespace App {

// Which part of the game a scene change belongs to.
enum class MySceneID : int32_t { Home = 0, Map = 1, AdventureMode = 2, EndlessMode = 3 };

}  // namespace App
