#pragma once

#include "bridges/admob/AdMobFullScreenAdBridge.h"

namespace Halvorin::Internal {

// An interstitial ad unit: a plain load, a plain show, completed when the ad closes.
class AdMobInterstitialAdBridge final : public AdMobFullScreenAdBridge {
public:
    using AdMobFullScreenAdBridge::AdMobFullScreenAdBridge;
    AdFormat Format() const override { return AdFormat::Interstitial; }
};

}  // namespace Halvorin::Internal
