#pragma once

#include <memory>

#include "bridges/admob/AdMobFullScreenAdBridge.h"

namespace Halvorin::Internal {

// What the two rewarded ad units share. The ad's reward callback sets _isRewarded; a close
// completes the show 500 ms later (real time: a paused game must not hold it), as Completed when
// the reward has come by then and as (Canceled, "Canceled") otherwise. The flag is cleared when
// a show starts as well as when the ad opens, so that a show whose opened event never comes
// cannot inherit the previous show's reward.
class AdMobRewardedFormatAdBridge : public AdMobFullScreenAdBridge {
public:
    using AdMobFullScreenAdBridge::AdMobFullScreenAdBridge;

    static constexpr int CloseWaitMs = 500;

protected:
    void ShowAd(LocalFullScreenAd& ad) override;
    void OnShowStarting() override { _isRewarded = false; }
    void OnContentOpened() override { _isRewarded = false; }
    void OnContentClosed() override;

    bool _isRewarded = false;

private:
    static Engine::Task<void> CompleteAfterClose(AdMobRewardedFormatAdBridge* self,
                                                 std::weak_ptr<int> alive);
};

}  // namespace Halvorin::Internal
