#pragma once

#include "engine/core/Async.h"
#include "framework/Ads/AdResult.h"
#include "framework/Ads/IAd.h"

namespace Halvorin::Internal {

// An app-open, interstitial, rewarded-interstitial or rewarded slot.
class IFullScreenAd : public virtual IAd {
public:
    virtual Engine::Task<AdShowResult> Show() = 0;
};

}  // namespace Halvorin::Internal
