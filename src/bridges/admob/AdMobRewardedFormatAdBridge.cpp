/*
 * Settles a rewarded show from two separate signals, the reward and the close, allowing the reward
 * to come shortly after the close.
 */
#include "bridges/admob/AdMobRewardedFormatAdBridge.h"

namespace Halvorin::Internal {

void AdMobRewardedFormatAdBridge::ShowAd(LocalFullScreenAd& ad) {
    std::weak_ptr<int> alive = _lifetime;
    ad.Show([this, alive] {
        if (!alive.expired()) _isRewarded = true;
    });
}

void AdMobRewardedFormatAdBridge::OnContentClosed() {
    CompleteAfterClose(this, _lifetime);
}

Engine::Task<void> AdMobRewardedFormatAdBridge::CompleteAfterClose(
    AdMobRewardedFormatAdBridge* self, std::weak_ptr<int> alive) {
    co_await Engine::DelayMs(CloseWaitMs);
    // The bridge may have been destroyed during the delay, so self must not be touched before this
    // check.
    if (alive.expired()) co_return;
    self->Complete(self->_isRewarded ? AdShowResult{AdResult::Completed, ""}
                                     : AdShowResult{AdResult::Canceled, "Canceled"});
}

}  // namespace Halvorin::Internal
