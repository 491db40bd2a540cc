/*
 * Drives one banner view and turns its events into a load answer and revenue reports. Initialize
 * picks the size, creates the view, attaches the handlers and starts the load; the other calls act
 * on that view and do nothing to it while there is none.
 */
#include "bridges/admob/AdMobBannerAdBridge.h"

#include <stdexcept>
#include <utility>

#include "engine/platform/Display.h"

namespace Halvorin::Internal {

AdMobBannerAdBridge::AdMobBannerAdBridge(std::string id, bool isAdaptive, bool isRect,
                                         IAdMobAdListener& listener,
                                         std::shared_ptr<LocalAdNetwork> network)
    : _id(std::move(id)),
      _isAdaptive(isAdaptive),
      _isRect(isRect),
      _listener(listener),
      _network(std::move(network)) {}

AdMobBannerAdBridge::~AdMobBannerAdBridge() {
    Dispose();
}

void AdMobBannerAdBridge::Initialize(LoadCallback callback) {
    LocalAdSize size = LocalAdSize::Banner();
    if (_isRect) {
        size = LocalAdSize::MediumRectangle();
    } else if (_isAdaptive) {
        // Screen pixels become density-independent units, with the fraction cut off: 1080 pixels
        // at a scale of 2.5 give 432.
        const float widthDp =
            static_cast<float>(Engine::Screen::width()) / LocalAdNetwork::PixelScale();
        size = LocalAdSize::AnchoredAdaptive(static_cast<int>(widthDp));
    }
    _ad = std::make_shared<LocalBannerView>(_network, Format(), _id, size, AdPosition::Bottom);
    std::weak_ptr<int> alive = _lifetime;
    // The handlers hold a plain pointer because the view owns them; a shared pointer inside them
    // would keep the view alive for ever.
    LocalBannerView* view = _ad.get();
    _ad->_onLoaded = [this, alive, view, callback] {
        if (alive.expired()) return;
        _isLoaded = true;
        _size = Engine::Vec2(view->GetWidthInPixels(), view->GetHeightInPixels());
        if (callback) callback(true, "");
    };
    _ad->_onFailedToLoad = [alive, callback](const std::string& message) {
        if (!alive.expired() && callback) callback(false, message);
    };
    _ad->_onPaid = [this, alive, view](const LocalAdValue& value) {
        if (!alive.expired()) {
            _listener.OnAdPaid(value._valueMicros, value._currencyCode, Format(), _id,
                               view->AdSourceName());
        }
    };
    // Last, so that a load that answers at once finds its handlers in place.
    _ad->LoadAd();
}

void AdMobBannerAdBridge::SetVisible(bool visible) {
    if (!_ad) return;
    if (visible) {
        _ad->Show();
    } else {
        _ad->Hide();
    }
}

// The value is checked before the view, so a bad position throws even when there is no view.
void AdMobBannerAdBridge::SetPosition(AdPosition position) {
    if (position != AdPosition::Top && position != AdPosition::Bottom) {
        throw std::out_of_range("AdMobBannerAdBridge: no banner position " +
                                std::to_string(static_cast<int>(position)));
    }
    if (_ad) _ad->SetPosition(position);
}

void AdMobBannerAdBridge::SetPosition(Engine::Vec2 position) {
    if (!_ad) return;
    const float scale = LocalAdNetwork::PixelScale();
    // At a scale of 2, the pixel position (100, 55) becomes (50, 27).
    _ad->SetPosition(static_cast<int>(position.x / scale), static_cast<int>(position.y / scale));
}

// Can be called repeatedly: the destructor calls it again after an explicit call. The loaded flag
// and the size keep their last values.
void AdMobBannerAdBridge::Dispose() {
    if (_ad) {
        _ad->Destroy();
        _ad.reset();
    }
}

}  // namespace Halvorin::Internal
