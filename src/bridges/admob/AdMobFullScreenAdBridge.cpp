/*
 * Turns the callbacks of a full-screen ad into tasks that can be awaited. Load waits for the
 * network's answer, attaches the event handlers and keeps the ad; Show then waits on a completion
 * source that those handlers settle through Complete. Both may resume after the bridge is gone, so
 * they test a weak pointer to its lifetime before touching a member.
 */
#include "bridges/admob/AdMobFullScreenAdBridge.h"

#include <exception>

namespace Halvorin::Internal {

namespace {

// Both callback arguments in one value, since a completion source carries a single result.
struct LoadAnswer {
    std::shared_ptr<LocalFullScreenAd> ad;
    std::optional<std::string> error;
};

}  // namespace

AdMobFullScreenAdBridge::AdMobFullScreenAdBridge(std::string id, IAdMobAdListener& listener,
                                                 std::shared_ptr<LocalAdNetwork> network)
    : _id(std::move(id)), _listener(listener), _network(std::move(network)) {}

AdMobFullScreenAdBridge::~AdMobFullScreenAdBridge() {
    Dispose();
}

void AdMobFullScreenAdBridge::RequestAd(LocalAdNetwork::LoadCallback callback) {
    _network->LoadAd(Format(), _id, std::move(callback));
}

Engine::Task<std::pair<bool, std::string>> AdMobFullScreenAdBridge::Load() {
    // From here until a new ad arrives IsLoaded answers false, so a failed load leaves no older ad
    // to show.
    Dispose();
    std::weak_ptr<int> alive = _lifetime;
    Engine::CompletionSource<LoadAnswer> done;
    RequestAd([done](std::shared_ptr<LocalFullScreenAd> ad,
                     const std::optional<std::string>& error) mutable {
        done.TrySetResult(LoadAnswer{std::move(ad), error});
    });
    LoadAnswer answer = co_await done.Task();
    // The bridge went away during the wait: a late ad has no owner, so it is destroyed here, and
    // the answer is a failure without a message.
    if (alive.expired()) {
        if (answer.ad) answer.ad->Destroy();
        co_return std::pair<bool, std::string>(false, "");
    }
    std::string message;
    if (answer.error) {
        // An error wins over an ad that may have come with it.
        if (answer.ad) answer.ad->Destroy();
        answer.ad.reset();
        message = *answer.error;
    } else if (answer.ad) {
        Subscribe(*answer.ad);
    }
    _ad = answer.ad;
    co_return std::pair<bool, std::string>(_ad != nullptr, message);
}

void AdMobFullScreenAdBridge::Subscribe(LocalFullScreenAd& ad) {
    std::weak_ptr<int> alive = _lifetime;
    ad._onFailedToShow = [this, alive](const std::string& message) {
        if (!alive.expired()) Complete({AdResult::Failed, message});
    };
    ad._onOpened = [this, alive] {
        if (!alive.expired()) OnContentOpened();
    };
    ad._onClosed = [this, alive] {
        if (!alive.expired()) OnContentClosed();
    };
    // The source name is read once, at subscription, so the handler needs no reference back to the
    // ad.
    ad._onPaid = [this, alive, source = ad.AdSourceName()](const LocalAdValue& value) {
        if (!alive.expired()) {
            _listener.OnAdPaid(value._valueMicros, value._currencyCode, Format(), _id, source);
        }
    };
}

Engine::Task<AdShowResult> AdMobFullScreenAdBridge::Show() {
    if (!_ad || !_ad->CanShowAd()) co_return AdShowResult{AdResult::Failed, "Failed to show"};
    std::weak_ptr<int> alive = _lifetime;
    // The wait uses this local handle, not the member, which disappears with the bridge. The
    // member is set before ShowAd so that an event raised during that call can already complete
    // the show.
    const Engine::CompletionSource<AdShowResult> pending;
    _tcs = pending;
    OnShowStarting();
    ShowAd(*_ad);
    std::exception_ptr error;
    AdShowResult result;
    try {
        result = co_await pending.Task();
    } catch (...) {
        error = std::current_exception();
    }
    if (!alive.expired()) _tcs.reset();
    if (error) std::rethrow_exception(error);
    co_return result;
}

void AdMobFullScreenAdBridge::Complete(const AdShowResult& result) {
    // The first result stands: a close that follows a failure to show does not replace the
    // failure.
    if (_tcs) _tcs->TrySetResult(result);
}

void AdMobFullScreenAdBridge::Dispose() {
    if (_ad) {
        _ad->Destroy();
        _ad.reset();
    }
}

}  // namespace Halvorin::Internal
