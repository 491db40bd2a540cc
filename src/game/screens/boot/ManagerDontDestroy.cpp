#include "game/screens/boot/ManagerDontDestroy.h"

#include "engine/core/World.h"

namespace App {

// Marks the object in Start, so a scene load before then can still remove it.
void ManagerDontDestroy::Start() {
    world().DontDestroyOnLoad(&gameObject());
}

}  // namespace App
