/*
 * Changes the canvas scaler's match once, after checks of pixel size, platform and physical size;
 * failing one leaves the authored match.
 */
#include "game/screens/device/FixCanvasIpad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"

namespace App {

void FixCanvasIpad::Start() {
    const float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
    const auto platform = Engine::Application::platform();
    if (std::max(w, h) < kMinLongerSide) return;
    if (platform != Engine::Application::Platform::Android &&
        platform != Engine::Application::Platform::IPhone)
        return;
    const float dpi = Engine::Screen::dpi();
    // Written as a negation so that NaN is turned away along with zero.
    if (!(dpi > 0)) return;
    // For example, 1536 by 2048 pixels at 264 dpi is about 5.8 by 7.8 inches, a diagonal of 9.7,
    // which passes.
    const float diagonal = std::sqrt((w / dpi) * (w / dpi) + (h / dpi) * (h / dpi));
    if (diagonal < kMinDiagonal) return;
    if (auto* scaler = GetComponent<Engine::CanvasScaler>())
        scaler->SetMatchWidthOrHeight(matchIpad);
}

}  // namespace App
