/*
 * Places the bottom bar according to the banner's state. Awake resolves the ads manager, records
 * the laid-out position and subscribes to banner loads; Start and each later load then work out
 * the height again. The recorded position is what a reset returns to, so it has to be read before
 * anything moves the bar.
 */
#include "game/screens/common/UIBottom.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Display.h"
#include "engine/tween/Tween.h"
#include "game/screens/base/ScreenHandler.h"

namespace App {

void UIBottom::Awake() {
    ScreenHandler::ResolveInjection(*this);
    _rectTransform = GetComponent<Engine::RectTransform>();
    if (auto* rt = _rectTransform.Get()) _defaultPosition = rt->anchoredPosition();
    ResetPosition();
    if (_adsManager) {
        _handle.AddObserver<AdObserver>(*_adsManager,
                                        {.OnBannerAdLoaded = [this] { CheckBannerVisible(); }});
    }
}

void UIBottom::Start() {
    CheckBannerVisible();
}

void UIBottom::OnDestroy() {
    _handle.Dispose();
    Engine::Tween::KillTweensOf(gameObject());
}

void UIBottom::ResetPosition() {
    if (auto* rt = _rectTransform.Get()) rt->SetAnchoredPosition(_defaultPosition);
}

void UIBottom::CheckBannerVisible() {
    auto* rt = _rectTransform.Get();
    if (!rt) return;
    if (!_adsManager || !_adsManager->IsBannerAdLoaded()) {
        ResetPosition();
        return;
    }
    float height = _adsManager->BannerAdSize().y;
    // A reported height of 0 is replaced by an estimate in pixels: at 320 dpi it is 320 / 160 * 50
    // = 100.
    if (height == 0) height = Engine::Screen::dpi() / 160.0f * 50.0f;  // a 50-point banner
    const float screenHeight = float(Engine::Screen::height());
    // Pixels become canvas units, and the result replaces the laid-out y instead of adding to it.
    // On a 2400-pixel screen, a 150-pixel banner, 20 extra and a safe area starting at 70 give 240
    // / 2400 * 1920 = 192.
    const float y = ((height + float(extraSpaceBanner)) / screenHeight +
                     Engine::Screen::safeArea().y / screenHeight) *
                    DefaultCanvasHeight;
    rt->SetAnchoredPosition({_defaultPosition.x, y});
}

}  // namespace App
