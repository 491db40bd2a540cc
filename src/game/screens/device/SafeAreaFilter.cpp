/*
 * Turns the safe area from pixels into anchor fractions once, on waking, so later changes of the
 * safe area are not followed.
 */
#include "game/screens/device/SafeAreaFilter.h"

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Display.h"
#include "engine/ui/RectTransform.h"

namespace App {

void SafeAreaFilter::Awake() {
    auto* rt = GetComponent<Engine::RectTransform>();
    if (!rt) {
        Engine::Log::Error("SafeAreaFilter on " + Engine::ObjectPath(gameObject()) +
                           " needs a RectTransform on its object");
        return;
    }
    const Engine::Rect safe = Engine::Screen::safeArea();
    const float w = float(Engine::Screen::width()), h = float(Engine::Screen::height());
    // Anchors are fractions of the parent, so the parent has to cover the whole screen. With
    // height 2400 and a safe area from 60 to 2280, they run from 0.025 to 0.95 vertically.
    rt->SetAnchors({safe.x / w, safe.y / h},
                   {(safe.x + safe.width) / w, (safe.y + safe.height) / h});
}

}  // namespace App
