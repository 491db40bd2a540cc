#pragma once

#include "framework/Ads/AdFormat.h"

namespace Halvorin {

// The format as the analytics back ends name it: "App Open", "Rewarded Interstitial"...; "Others"
// for a value outside the list.
const char* AdFormatDisplayName(AdFormat format);

}  // namespace Halvorin
