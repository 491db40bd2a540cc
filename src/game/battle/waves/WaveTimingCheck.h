#pragma once

#include <optional>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
}

namespace App {

// The content check of the level scenes' waves: a wave whose first enemy comes after its clear
// check turns on (2 s after the first wave starts, 7 s after a later one) counts as cleared
// before the fight begins, and a level object's children must be Wave1..WaveN to be found.
// Every problem names the scene file and the wave.
class WaveTimingCheck {
public:
    // Seconds from a wave's activation to its clear check.
    static constexpr float kFirstWaveLimit = 2.0f;
    static constexpr float kLaterWaveLimit = 7.0f;
    // A boss's entrance keeps it hidden this long after it starts.
    static constexpr float kBossEntrance = 3.0f;

    static void Run(std::vector<std::string>& problems);

    // When the first enemy or boss of the wave shows, in seconds after the wave is activated
    // (none: never), and whether that first one is a boss held back by its entrance.
    struct FirstShow {
        float seconds = 0;
        bool boss = false;
    };
    static std::optional<FirstShow> FirstEnemy(const Engine::GameObject& wave);
};

}  // namespace App
