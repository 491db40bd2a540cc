#pragma once

#include <functional>

namespace App::Seams {

// SEAM (advertising policy): the game's ad observer until the advertising policy lands; one
// optional callback, run each time a banner has loaded.
struct AdObserver {
    std::function<void()> OnBannerAdLoaded;
};

}  // namespace App::Seams
