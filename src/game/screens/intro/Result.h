#pragma once

#include <cstdint>
#include <string_view>

namespace App {

// How a rewarded-interstitial offer ended: closed by the player before the video, the video not
// watched to its end (nothing granted), or watched and rewarded.
enum class Result : int32_t {
    Close = 0,
    Skip = 1,
    Rewarded = 2,
};

std::string_view NameOf(Result result);

}  // namespace App
