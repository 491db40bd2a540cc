#pragma once

#include "bridges/admob/AdMobFullScreenAdBridge.h"

namespace Halvorin::Internal {

// An app-open ad unit: loaded for the current screen orientation, shown plainly, completed when
// the ad closes.
class AdMobAppOpenAdBridge final : public AdMobFullScreenAdBridge {
public:
    using AdMobFullScreenAdBridge::AdMobFullScreenAdBridge;
    AdFormat Format() const override { return AdFormat::AppOpen; }

protected:
    void RequestAd(LocalAdNetwork::LoadCallback callback) override;
};

}  // namespace Halvorin::Internal
