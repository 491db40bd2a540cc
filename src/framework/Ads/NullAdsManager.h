#pragma once

#include <memory>

#include "framework/Ads/BaseAdsManager.h"

namespace Halvorin {

// The ads manager where no network is configured: every show answers (NotConfigured, "No ads")
// and the initialisation completes at once.
class NullAdsManager final : public Internal::BaseAdsManager {
public:
    NullAdsManager(std::shared_ptr<IAnalyticsManager> analyticsManager,
                   std::shared_ptr<IAudioManager> audioManager);
};

}  // namespace Halvorin

template <>
struct Halvorin::Implements<Halvorin::NullAdsManager> : Interfaces<Internal::BaseAdsManager> {};
