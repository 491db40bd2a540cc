#pragma once

#include <algorithm>
#include <cmath>

namespace Halvorin {

// A banner size of the local ad network, in density-independent units.
struct LocalAdSize {
    int _widthDp = 320;
    int _heightDp = 50;

    static LocalAdSize Banner() { return {320, 50}; }
    static LocalAdSize MediumRectangle() { return {300, 250}; }
    // Anchored adaptive: the full width, and a height that grows with it (50 to 90).
    static LocalAdSize AnchoredAdaptive(int widthDp) {
        const int height = static_cast<int>(std::lround(widthDp * 50.0 / 320.0));
        return {widthDp, std::clamp(height, 50, 90)};
    }
};

}  // namespace Halvorin
