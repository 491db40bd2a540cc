/*
 * Runs one showing of a full-screen ad from a copy of its ad unit's settings. Show refuses the ad
 * or lets Opened raise the first events; after that either the page's callbacks or the CloseAfter
 * timer lead to Watched and Closed, which raise the reward and the close. Events go through Raise,
 * which hands them to the network's Deliver and checks again on delivery that the ad is still
 * there. The ad must be owned by a shared_ptr: without one weak_from_this is empty and its events
 * are dropped.
 */
#include "bridges/local/LocalFullScreenAd.h"

#include <utility>

#include "bridges/local/LocalAdPage.h"
#include "framework/Ads/AdTrace.h"

namespace Halvorin {

using RewardWhen = LocalServiceSettings::AdRewardWhen;

// _unit is read through the _network member because the parameter has been moved from by then;
// this relies on _network being declared before _unit.
LocalFullScreenAd::LocalFullScreenAd(std::shared_ptr<LocalAdNetwork> network, AdFormat format,
                                     std::string adUnitId)
    : _network(std::move(network)),
      _format(format),
      _adUnitId(std::move(adUnitId)),
      _unit(_network->Unit(format)) {}

LocalFullScreenAd::~LocalFullScreenAd() {
    if (LocalAdPage* page = _page.Get()) page->Dismiss();
}

bool LocalFullScreenAd::IsRewardedFormat() const {
    return _format == AdFormat::Rewarded || _format == AdFormat::RewardedInterstitial;
}

bool LocalFullScreenAd::CanShowAd() const {
    return _unit._canShow && !_shown && !_destroyed;
}

const std::string& LocalFullScreenAd::AdSourceName() const {
    static const std::string none;
    return _unit._paid ? _unit._paid->_source : none;
}

LocalAdPage* LocalFullScreenAd::Page() const {
    return _page.Get();
}

void LocalFullScreenAd::Show() {
    Show(nullptr);
}

void LocalFullScreenAd::Show(std::function<void()> onUserEarnedReward) {
    if (_destroyed) return;
    Internal::TraceAd("show", _format, {{"adUnit", _adUnitId}});
    std::string refusal;
    if (_shown) {
        refusal = "The ad has already been shown";
    } else if (!_unit._canShow) {
        refusal = "The ad is not ready to be shown";
    } else if (_unit._showAnswer == LocalServiceSettings::AdShowAnswer::Error) {
        refusal = _unit._showMessage;
    }
    // A refused show uses the ad up too: the next call is refused as already shown, and CanShowAd
    // turns false.
    _shown = true;
    if (!refusal.empty()) {
        Raise("show_failed", {{"message", refusal}}, [this, refusal] {
            if (_onFailedToShow) _onFailedToShow(refusal);
        });
        return;
    }
    // Stored after the refusals, so a second Show on an ad that is up leaves the first call's
    // reward callback in place.
    _onReward = std::move(onUserEarnedReward);
    Opened();

    if (LocalAdNetwork::ShowsPages()) {
        std::weak_ptr<LocalFullScreenAd> self = weak_from_this();
        LocalAdPage::Setup setup;
        setup._rewarded = IsRewardedFormat();
        setup._durationMs = _unit._durationMs;
        setup._language = _network->Language();
        setup._onWatched = [self] {
            if (auto ad = self.lock()) ad->Watched();
        };
        setup._onClosed = [self](bool watched) {
            if (auto ad = self.lock()) ad->Closed(watched);
        };
        setup._onClicked = [self] {
            if (auto ad = self.lock()) Internal::TraceAd("clicked", ad->_format);
        };
        _page = LocalAdPage::Open(std::move(setup));
        // From here the page's callbacks end the ad; starting the timer as well would close it
        // twice.
        if (_page) return;
        // Without its page the ad still has to end: as it does where nothing is drawn.
    }
    CloseAfter(weak_from_this(), _unit._durationMs);
}

// Static, with the weak pointer kept in the coroutine's frame, so the wait neither keeps the ad
// alive nor resumes on a dangling this.
Engine::Task<void> LocalFullScreenAd::CloseAfter(std::weak_ptr<LocalFullScreenAd> ad,
                                                 int milliseconds) {
    co_await Engine::DelayMs(milliseconds);
    if (auto self = ad.lock()) {
        self->Watched();
        self->Closed(true);
    }
}

void LocalFullScreenAd::Opened() {
    if (_unit._opened) {
        Raise("opened", {}, [this] {
            if (_onOpened) _onOpened();
        });
    }
    if (_unit._paid) {
        const LocalAdValue value{_unit._paid->_valueMicros, _unit._paid->_currency};
        Raise("paid",
              {{"valueMicros", value._valueMicros},
               {"currency", value._currencyCode},
               {"source", _unit._paid->_source}},
              [this, value] {
                  if (_onPaid) _onPaid(value);
              });
    }
}

void LocalFullScreenAd::Watched() {
    if (_unit._rewardWhen == RewardWhen::BeforeClose) RaiseReward();
}

void LocalFullScreenAd::Closed(bool watched) {
    Raise("closed", {{"watched", watched}}, [this] {
        if (_onClosed) _onClosed();
    });
    // With a delay of 2000 the reward is raised two seconds after the close; a page closed early
    // passes false and earns nothing here.
    if (watched && _unit._rewardWhen == RewardWhen::AfterClose) {
        RewardAfter(weak_from_this(), _unit._rewardDelayMs);
    }
}

Engine::Task<void> LocalFullScreenAd::RewardAfter(std::weak_ptr<LocalFullScreenAd> ad,
                                                  int milliseconds) {
    co_await Engine::DelayMs(milliseconds);
    if (auto self = ad.lock()) self->RaiseReward();
}

void LocalFullScreenAd::RaiseReward() {
    // Show() without an argument stores an empty callback, so even a rewarded format stops here.
    if (!IsRewardedFormat() || !_onReward) return;
    Raise("reward", {}, [this] { _onReward(); });
}

void LocalFullScreenAd::Raise(std::string_view step, nlohmann::json details,
                              std::function<void()> event) {
    std::weak_ptr<LocalFullScreenAd> self = weak_from_this();
    LocalAdNetwork::Deliver(
        [self, step = std::string(step), details = std::move(details), event = std::move(event)] {
            // Holding the shared pointer keeps the ad alive while event() runs, which is what lets
            // the callers' lambdas capture a plain this.
            const auto ad = self.lock();
            if (!ad || ad->_destroyed) return;
            nlohmann::json traced = details.is_object() ? details : nlohmann::json::object();
            traced["adUnit"] = ad->_adUnitId;
            Internal::TraceAd(step, ad->_format, traced);
            event();
        });
}

void LocalFullScreenAd::Destroy() {
    if (_destroyed) return;
    // Set before the page is dismissed, so events still waiting, or raised by the dismissal, are
    // dropped on delivery.
    _destroyed = true;
    Internal::TraceAd("destroyed", _format, {{"adUnit", _adUnitId}});
    if (LocalAdPage* page = _page.Get()) page->Dismiss();
}

}  // namespace Halvorin
