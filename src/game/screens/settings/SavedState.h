#pragma once

namespace App {

// Everything the game keeps in the preference store, as the developer tools reset it: the
// store emptied and flushed, then every holder of saved state reads it again at once, so the
// running game shows first-launch values (progress, coins, ships, boosters, stars, timed-reward
// clocks, rating, volumes, conversion counters and the language), and the screens refresh.
class SavedState {
public:
    static void ResetAll();
};

}  // namespace App
