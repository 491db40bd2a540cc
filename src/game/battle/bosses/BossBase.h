#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class GameObject;
}

namespace App {

class EnemiesBase;

// A boss's entrance: when the boss starts, the warning opens and the boss hides; 3 s later its
// health bar appears at the top of the screen and the boss comes in. While hidden it does not
// hold its wave open, so a boss wave must be turned on at least 3 s before its clear check (every
// wave after the first is; the first is not).
class BossBase : public Engine::Component {
public:
    void Start() override;
    void ActiveBoss();

    // The boss health bar, placed by the safe area and showing `target` (when both are there);
    // null when the template cannot be made.
    static Engine::GameObject* CreateHealthBar(EnemiesBase* target);

    static constexpr float kActiveDelay = 3;
    static constexpr const char* kHealthBar = "Prefabs/Enemies/Boss/HeathBoss";
    static constexpr float kBarX = -3.8f;
    static constexpr float kBarYNotched = 8.5f;  // a safe area shorter than the screen
    static constexpr float kBarY = 9.1f;
};

}  // namespace App
