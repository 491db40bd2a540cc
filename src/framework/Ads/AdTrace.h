#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "framework/Ads/AdFormat.h"

namespace Halvorin::Internal {

// One "ad" line of the headless trace: the step (its name), the format, and what else the step
// carries (a result, a message, an ad unit).
void TraceAd(std::string_view step, AdFormat format, nlohmann::json details = nlohmann::json());
// A step of the network as a whole (its initialisation, its inspector).
void TraceAd(std::string_view step, nlohmann::json details = nlohmann::json());

}  // namespace Halvorin::Internal
