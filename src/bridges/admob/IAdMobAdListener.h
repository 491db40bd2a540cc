#pragma once

#include <cstdint>
#include <string>

#include "framework/Ads/AdFormat.h"

namespace Halvorin::Internal {

// Where the network bridges report what an impression earned: `value` in millionths of the
// currency unit, and the ad source name of the adapter that served it.
class IAdMobAdListener {
public:
    virtual ~IAdMobAdListener() = default;
    virtual void OnAdPaid(std::int64_t value, const std::string& currencyCode, AdFormat format,
                          const std::string& adUnit, const std::string& adSourceName) = 0;
};

}  // namespace Halvorin::Internal
