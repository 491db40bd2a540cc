#pragma once

#include <functional>

// The game's ad observer (the framework's own, Halvorin::Internal::AdObserver, is another):
// one optional callback, run each time a banner has loaded.
struct AdObserver {
    std::function<void()> OnBannerAdLoaded;
};
