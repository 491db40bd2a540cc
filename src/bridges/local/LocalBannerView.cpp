/*
 * Runs a banner's loads and keeps its strip in step with its state. LoadAd starts the RunLoads
 * coroutine, whose outcomes come back through Deliver to OnLoadOutcome. Loading, showing, hiding
 * and moving all change fields and then call Refresh, the one place that creates, hides or places
 * the strip. The coroutine, the delivered events and the strip's callback hold the view weakly, so
 * none of them keeps it alive, and _destroyed turns later calls and outcomes into no-ops.
 */
#include "bridges/local/LocalBannerView.h"

#include <utility>

#include "bridges/local/LocalBannerStrip.h"
#include "engine/platform/Display.h"
#include "framework/Ads/AdTrace.h"

namespace Halvorin {

LocalBannerView::LocalBannerView(std::shared_ptr<LocalAdNetwork> network, AdFormat format,
                                 std::string adUnitId, LocalAdSize size, AdPosition position)
    : _network(std::move(network)),
      _format(format),
      _adUnitId(std::move(adUnitId)),
      _size(size),
      _dock(position) {}

// Takes the strip away for a view released without Destroy; the strip is a scene object of its own
// and would otherwise stay on screen.
LocalBannerView::~LocalBannerView() {
    if (LocalBannerStrip* strip = _strip.Get()) strip->Remove();
}

void LocalBannerView::LoadAd() {
    // _loading is not cleared again, so a view starts a single load loop in its life and further
    // calls do nothing.
    if (_destroyed || _loading) return;
    _loading = true;
    RunLoads(weak_from_this(), _network, _format, _adUnitId, _network->Unit(_format)._reloadMs);
}

// Takes all it needs as arguments, with the network held strongly, so it can finish a load after
// the view has gone.
Engine::Task<void> LocalBannerView::RunLoads(std::weak_ptr<LocalBannerView> view,
                                             std::shared_ptr<LocalAdNetwork> network,
                                             AdFormat format, std::string adUnitId, int reloadMs) {
    while (true) {
        const LocalAdNetwork::LoadOutcome outcome = co_await network->RunLoad(format, adUnitId);
        LocalAdNetwork::Deliver([view, outcome] {
            const auto self = view.lock();
            // Tested on delivery, since the view can be destroyed between the end of the load and
            // the main loop running this.
            if (self && !self->_destroyed) self->OnLoadOutcome(outcome);
        });
        if (reloadMs <= 0) co_return;
        // The interval starts when a load has ended, so the time between two loads is the load's
        // own duration plus reloadMs.
        co_await Engine::DelayMs(reloadMs);
        const auto self = view.lock();
        if (!self || self->_destroyed) co_return;
    }
}

// A failed or empty load is counted too, but leaves _loaded as it was: an ad from an earlier load
// stays on screen when a reload fails.
void LocalBannerView::OnLoadOutcome(const LocalAdNetwork::LoadOutcome& outcome) {
    ++_loads;
    if (outcome.kind != LocalAdNetwork::LoadOutcome::Loaded) {
        const std::string message =
            outcome.kind == LocalAdNetwork::LoadOutcome::Empty ? "No fill" : outcome.message;
        if (_onFailedToLoad) _onFailedToLoad(message);
        return;
    }
    _loaded = true;
    Refresh();
    if (_onLoaded) _onLoaded();
    const auto& paid = _network->Unit(_format)._paid;
    // _onLoaded may have destroyed the view, in which case no paid event follows.
    if (paid && !_destroyed) {
        const LocalAdValue value{paid->_valueMicros, paid->_currency};
        Internal::TraceAd("paid", _format,
                          {{"adUnit", _adUnitId},
                           {"valueMicros", value._valueMicros},
                           {"currency", value._currencyCode},
                           {"source", paid->_source}});
        if (_onPaid) _onPaid(value);
    }
}

void LocalBannerView::Show() {
    if (_destroyed) return;
    _visible = true;
    Internal::TraceAd("banner_visible", _format, {{"visible", true}});
    Refresh();
}

void LocalBannerView::Hide() {
    if (_destroyed) return;
    _visible = false;
    Internal::TraceAd("banner_visible", _format, {{"visible", false}});
    Refresh();
}

void LocalBannerView::SetPosition(AdPosition position) {
    if (_destroyed) return;
    _docked = true;
    _dock = position;
    Refresh();
}

// Switches docking off, so PixelPosition uses this corner until a call with an edge docks the view
// again.
void LocalBannerView::SetPosition(int xDp, int yDp) {
    if (_destroyed) return;
    _docked = false;
    _positionDp = Engine::Vec2(static_cast<float>(xDp), static_cast<float>(yDp));
    Refresh();
}

float LocalBannerView::GetWidthInPixels() const {
    return static_cast<float>(_size._widthDp) * LocalAdNetwork::PixelScale();
}

float LocalBannerView::GetHeightInPixels() const {
    return static_cast<float>(_size._heightDp) * LocalAdNetwork::PixelScale();
}

const std::string& LocalBannerView::AdSourceName() const {
    static const std::string none;
    const auto& paid = _network->Unit(_format)._paid;
    return paid ? paid->_source : none;
}

// Docked example: on a 1920 x 1080 screen at a scale of 1, a 320 x 50 banner gets x = (1920 - 320)
// / 2 = 800, and y = 0 at the top or 1080 - 50 = 1030 for any other edge.
Engine::Vec2 LocalBannerView::PixelPosition() const {
    if (!_docked) return _positionDp * LocalAdNetwork::PixelScale();
    const float x = (static_cast<float>(Engine::Screen::width()) - GetWidthInPixels()) / 2;
    const float y = _dock == AdPosition::Top
                        ? 0.0f
                        : static_cast<float>(Engine::Screen::height()) - GetHeightInPixels();
    return Engine::Vec2(x, y);
}

LocalBannerStrip* LocalBannerView::Strip() const {
    return _strip.Get();
}

void LocalBannerView::Refresh() {
    const bool drawn = _loaded && _visible && !_destroyed;
    LocalBannerStrip* strip = _strip.Get();
    if (!drawn) {
        // Only deactivated, so the next Show reuses the same strip.
        if (strip) strip->gameObject().SetActive(false);
        return;
    }
    // Made at the first moment there is something to draw. Where no pages are shown there is no
    // strip, and the view still tracks its state and raises its events.
    if (!strip && LocalAdNetwork::ShowsPages()) {
        strip = LocalBannerStrip::Create(_network->Language());
        _strip = strip;
        if (strip) {
            // The strip keeps this callback, so a strong pointer in it would hold the view alive
            // for as long as the strip exists.
            std::weak_ptr<LocalBannerView> self = weak_from_this();
            strip->SetLayout([self] {
                if (auto view = self.lock()) view->Refresh();
            });
        }
    }
    if (!strip) return;
    strip->gameObject().SetActive(true);
    strip->Place(
        PixelPosition(),
        Engine::Vec2(static_cast<float>(_size._widthDp), static_cast<float>(_size._heightDp)),
        LocalAdNetwork::PixelScale());
}

// Ends the load loop as well: RunLoads sees _destroyed after its current delay and returns. A
// second call neither traces nor removes anything.
void LocalBannerView::Destroy() {
    if (_destroyed) return;
    _destroyed = true;
    Internal::TraceAd("destroyed", _format, {{"adUnit", _adUnitId}});
    if (LocalBannerStrip* strip = _strip.Get()) strip->Remove();
}

}  // namespace Halvorin
