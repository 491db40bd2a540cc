/*
 * Turns stored requests for a banner into calls on its bridge. The setters change stored state and
 * then run UpdateVisibility or UpdatePosition, which decide whether the bridge can be called yet.
 * Initialize and each successful load run the placement again, so a request made too early takes
 * effect then. Load results come back through OnLoadResult, which also tells the observers.
 */
#include "framework/Ads/BaseBannerAd.h"

#include <stdexcept>
#include <utility>

#include "engine/platform/Display.h"

namespace Halvorin::Internal {

namespace {

bool SamePoint(const std::optional<Engine::Vec2>& stored, Engine::Vec2 value) {
    // Distances under 0.00001 pixel count as equal. An unset point equals nothing, so a first
    // request for (0, 0) still goes through and ends docking.
    return stored && (*stored - value).SqrLength() < 1e-10f;
}

}  // namespace

BaseBannerAd::BaseBannerAd(IServiceLocator& registry, std::unique_ptr<IBannerAdBridge> bridge)
    : _bridge(std::move(bridge)) {
    if (!_bridge) throw std::invalid_argument("BaseBannerAd: no bridge");
    registry.ResolveInjection(*this);
}

BaseBannerAd::~BaseBannerAd() = default;

bool BaseBannerAd::IsLoaded() const {
    return _bridge->IsLoaded();
}

Engine::Vec2 BaseBannerAd::Size() const {
    return _bridge->Size();
}

void BaseBannerAd::Initialize() {
    std::weak_ptr<int> alive = _lifetime;
    // The callback holds a bare this, so the weak pointer is tested first: a load result may
    // arrive after the banner is destroyed.
    _bridge->Initialize([this, alive](bool loaded, const std::string& message) {
        if (!alive.expired()) OnLoadResult(loaded, message);
    });
    // Set before the two updates, since both return at once while it is false.
    _initialized = true;
    UpdateVisibility();
    UpdatePosition();
}

Engine::Task<bool> BaseBannerAd::Load() {
    return Engine::FromResult(_initialized);
}

void BaseBannerAd::Dispose() {
    _bridge->Dispose();
}

void BaseBannerAd::OnLoadResult(bool loaded, const std::string& message) {
    if (loaded) {
        DispatchEvent([](const AdObserver& observer) {
            if (observer.OnLoaded) observer.OnLoaded();
        });
        UpdatePosition();
    } else {
        DispatchEvent([&message](const AdObserver& observer) {
            if (observer.OnFailedToLoad) observer.OnFailedToLoad(message);
        });
    }
}

void BaseBannerAd::SetIsVisible(bool value) {
    _counter += value ? 1 : -1;
    UpdateVisibility();
}

AdPosition BaseBannerAd::RelativePosition() const {
    return _relativePosition.value_or(AdPosition::Bottom);
}

void BaseBannerAd::SetRelativePosition(AdPosition value) {
    if (_relativePosition == value) return;
    _relativePosition = value;
    _useRelativePosition = true;
    UpdatePosition();
}

Engine::Vec2 BaseBannerAd::Position() const {
    return _position.value_or(Engine::Vec2());
}

void BaseBannerAd::SetPosition(Engine::Vec2 value) {
    if (SamePoint(_position, value)) return;
    _position = value;
    _useRelativePosition = false;
    UpdatePosition();
}

Engine::Vec2 BaseBannerAd::Anchor() const {
    return _anchor.value_or(Engine::Vec2());
}

void BaseBannerAd::SetAnchor(Engine::Vec2 value) {
    if (SamePoint(_anchor, value)) return;
    _anchor = value;
    _useRelativePosition = false;
    UpdatePosition();
}

void BaseBannerAd::UpdateVisibility() {
    if (!_initialized) return;
    _bridge->SetVisible(_counter > 0);
    UpdatePosition();
}

void BaseBannerAd::UpdatePosition() {
    if (!_initialized || !_bridge->IsLoaded() || _counter <= 0) return;
    if (_useRelativePosition) {
        _bridge->SetPosition(RelativePosition());
        return;
    }
    const Engine::Vec2 p = Position();
    const Engine::Vec2 a = Anchor();
    const Engine::Vec2 s = _bridge->Size();
    const float screenHeight = static_cast<float>(Engine::Screen::height());
    // Flips y from bottom-up to the bridge's top-left origin. With height 1920, p (540, 0), a
    // (0.5, 0) and s (320, 50) the corner is (540 - 160, 1920 - 0 - 50) = (380, 1870).
    _bridge->SetPosition(Engine::Vec2(p.x - a.x * s.x, screenHeight - p.y - (1 - a.y) * s.y));
}

}  // namespace Halvorin::Internal
