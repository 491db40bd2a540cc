/*
 * Shows the wrapped ad and starts the next load once the show is over, whether it returned or
 * threw.
 */
#include "framework/Ads/AutoLoadFullScreenAd.h"

#include <exception>
#include <utility>

namespace Halvorin::Internal {

AutoLoadFullScreenAd::AutoLoadFullScreenAd(std::unique_ptr<IFullScreenAd> ad)
    : AutoLoadAd(std::move(ad)), _fullScreenAd(dynamic_cast<IFullScreenAd*>(_ad.get())) {}

Engine::Task<AdShowResult> AutoLoadFullScreenAd::Show() {
    std::weak_ptr<int> alive = _lifetime;
    AdShowResult result;
    std::exception_ptr error;
    try {
        result = co_await _fullScreenAd->Show();
    } catch (...) {
        error = std::current_exception();
    }
    // Not awaited, so the caller gets the result without waiting for the next ad. Skipped if the
    // wrapper was destroyed during the show.
    if (!alive.expired()) Load();
    if (error) std::rethrow_exception(error);
    co_return result;
}

}  // namespace Halvorin::Internal
