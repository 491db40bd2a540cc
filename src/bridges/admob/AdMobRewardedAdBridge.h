/*
 * Supplies the Rewarded format, used for load requests and revenue reports, to the shared reward
 * and close handling.
 */
#pragma once

#include "bridges/admob/AdMobRewardedFormatAdBridge.h"

namespace Halvorin::Internal {

// A rewarded ad unit.
class AdMobRewardedAdBridge final : public AdMobRewardedFormatAdBridge {
public:
    using AdMobRewardedFormatAdBridge::AdMobRewardedFormatAdBridge;
    AdFormat Format() const override { return AdFormat::Rewarded; }
};

}  // namespace Halvorin::Internal
