#pragma once

#include <string>
#include <utility>

namespace Halvorin {

// How a full-screen show ended. The values are fixed: analytics passes them on.
enum class AdResult {
    NotConfigured = 0,
    NotInitialized = 1,
    NotLoaded = 2,
    Canceled = 3,
    Completed = 4,
    Capped = 5,
    Failed = 6,
};

// What a show answers: the result and a message ("No ads", "Capped", or the network's text).
using AdShowResult = std::pair<AdResult, std::string>;

// The enumerator's own name ("NotLoaded"); "Unknown" for a value outside the list.
const char* AdResultName(AdResult result);

// What "track_ad" reports as "ad_result" ("not_loaded"); "unknown" outside the list.
const char* AdResultTrackingName(AdResult result);

}  // namespace Halvorin
