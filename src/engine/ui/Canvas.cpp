/*
 * Sizes the root frame of a UI tree from the screen, keeps canvases registered with the UI system
 * while enabled, and passes a group's interactable changes to the selectables below it. The scale
 * factor is computed afresh on each call, so a resized screen needs no notification.
 */
#include "engine/ui/Canvas.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace Engine {

float CanvasScaler::ScaleFactorFor(float w, float h) const {
    // A zero or negative size has no usable logarithm, so the scale falls back to 1. With both
    // axes matched equally (0.5), ratios of 2 and 1 blend to 2^0.5, about 1.41.
    if (_referenceResolution.x <= 0 || _referenceResolution.y <= 0 || w <= 0 || h <= 0) return 1;
    const float logWidth = std::log2(w / _referenceResolution.x);
    const float logHeight = std::log2(h / _referenceResolution.y);
    return std::exp2(Lerp(logWidth, logHeight, _matchWidthOrHeight));
}

float Canvas::scaleFactor() const {
    const auto* scaler = GetComponent<CanvasScaler>();
    return scaler ? scaler->ScaleFactorFor(float(Screen::width()), float(Screen::height())) : 1.0f;
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = gameObject().parent(); o; o = o->parent()) {
        if (o->GetComponent<Canvas>()) return false;
    }
    return true;
}

UIFrame Canvas::RootFrame() const {
    const float w = float(Screen::width()), h = float(Screen::height());
    const float s = scaleFactor();
    UIFrame f;
    f.origin = {w / 2, h / 2};
    f.scale = {s, s};
    // Canvas units, centred on the origin: a 1080x1920 screen at scale 2 gives {-270, -480, 540,
    // 960}.
    f.rect = {-w / (2 * s), -h / (2 * s), w / s, h / s};
    return f;
}

void Canvas::OnEnable() {
    world().System<UISystem>().AddCanvas(this);
}

void Canvas::OnDisable() {
    if (auto* ui = world().FindSystem<UISystem>()) ui->RemoveCanvas(this);
}

void CanvasGroup::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    RefreshSelectables();
}

void CanvasGroup::OnEnable() {
    // An interactable group blocks nothing, so its coming or going changes no selectable's look.
    if (!_interactable) RefreshSelectables();
}

void CanvasGroup::OnDisable() {
    if (!_interactable) RefreshSelectables();
}

void CanvasGroup::RefreshSelectables() {
    // Selectables show their disabled look through their tint; tell the ones below.
    std::vector<Selectable*> below;
    gameObject().GetComponentsInChildren<Selectable>(below);
    for (auto* s : below)
        s->RefreshLook();
}

}  // namespace Engine
