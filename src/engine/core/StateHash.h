#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

namespace Engine {

class World;

// A fingerprint of a run's state: every active object of the scene with its name, tag and world
// pose (position, rotation and scale, to 1/1024), combined without regard to the objects' order,
// and the game's run state (objects kept across scene loads are the program's, not the battle's:
// the run state speaks for them). Two runs that reached the same state give the same text; a replay
// uses it to show that it reached the state of its recording. 16 hexadecimal digits.
std::string StateHash(const World& world, const nlohmann::json& runState);

}  // namespace Engine
