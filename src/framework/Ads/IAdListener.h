#pragma once

#include <string>

#include "framework/Ads/AdFormat.h"
#include "framework/Ads/AdNetwork.h"

namespace Halvorin::Internal {

// Where a bridge reports what an impression earned.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void OnAdPaid(AdNetwork mediationNetwork, const std::string& monetizationNetwork,
                          double revenue, const std::string& currencyCode, AdFormat format,
                          const std::string& adUnit) = 0;
};

}  // namespace Halvorin::Internal
