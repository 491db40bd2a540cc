#include <cstdlib>

namespace {
// The test program also runs by hand, outside CTest: default to SDL's dummy drivers there too,
// so no test ever reaches for a real display or sound card. An explicit setting wins.
const bool kDummyDrivers = [] {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    return true;
}();
}  // namespace
