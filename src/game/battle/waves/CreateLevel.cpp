/*
 * Names each new object by the index passed in and parents waves to levelmanager and rows to the
 * given wave.
 */
#include "game/battle/waves/CreateLevel.h"

#include <string>

#include "engine/core/World.h"

namespace App {

Engine::GameObject* CreateLevel::CreatWave(int index) {
    return world().CreateObject("Wave" + std::to_string(index), levelmanager.Get(), false);
}

Engine::GameObject* CreateLevel::CreatRow(int index, Engine::GameObject* wave) {
    return world().CreateObject("Row" + std::to_string(index), wave);
}

}  // namespace App
