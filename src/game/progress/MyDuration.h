#pragma once

namespace App {

// Fixed durations of a level, in seconds.
struct MyDuration {
    // The ship's guns start firing this long after they are enabled outside Playing.
    static constexpr float _introDuration = 1.5f;
    static constexpr float _outroDuration = 2.0f;
};

}  // namespace App
