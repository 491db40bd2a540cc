/*
 * Keeps a panel's anchors matched to the screen's safe area. Awake finds the panel and does the
 * first fit, then Update calls Refresh, which returns early unless the orientation or screen size
 * has changed. Refresh reads and optionally mirrors the area, and ApplySafeArea turns it into
 * anchors.
 */
#include "framework/Scenes/SafeAreaLayer.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace Halvorin {

namespace {

// The shortest text that reads back as the same float: 100 is "100", 0.5 is "0.5".
std::string Text(float value) {
    // The shortest form of a float fits well within 32 characters. to_chars writes no terminating
    // null, so the string is built from both ends.
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

}  // namespace

void SafeAreaLayer::Awake() {
    _panel = GetComponent<Engine::RectTransform>();
    if (!_panel) {
        Engine::Log::Error("Cannot apply safe area - no RectTransform found on " +
                           gameObject().name());
        world().Destroy(&gameObject());
        return;
    }
    Refresh();
}

void SafeAreaLayer::Refresh() {
    // Destroy takes effect at the end of the frame, so an update could still arrive after Awake
    // found no panel.
    if (!_panel) return;
    const ScreenOrientation orientation =
        Engine::Screen::IsPortrait() ? ScreenOrientation::Portrait : ScreenOrientation::Landscape;
    const std::int32_t width = Engine::Screen::width();
    const std::int32_t height = Engine::Screen::height();
    if (_orientation && *_orientation == orientation && width == _screenWidth &&
        height == _screenHeight) {
        return;
    }
    _orientation = orientation;
    _screenWidth = width;
    _screenHeight = height;

    Engine::Rect area = Engine::Screen::safeArea();
    if (_mirrorEnabled) {
        // With width 1000, x = 40 and area width 900, the right inset is 60; x then becomes 60 and
        // the width 1000 - 2 * 60 = 880.
        const float right = static_cast<float>(width) - area.width - area.x;
        area.x = std::max(area.x, right);
        area.width = static_cast<float>(width) - 2 * area.x;
    }
    _safeArea = area;
    ApplySafeArea(area);
}

void SafeAreaLayer::ApplySafeArea(Engine::Rect area) {
    const float width = static_cast<float>(_screenWidth);
    const float height = static_cast<float>(_screenHeight);
    // An axis that does not conform spans the full screen, giving anchors 0 and 1. The area is a
    // copy, so _safeArea keeps the real insets.
    if (!_conformX) {
        area.x = 0;
        area.width = width;
    }
    if (!_conformY) {
        area.y = 0;
        area.height = height;
    }
    // Anchors are fractions of the screen, so a zero size must not reach the divisions. On a width
    // of 1000, x = 60 and width 880 give 0.06 and 0.94.
    if (width > 0 && height > 0) {
        const Engine::Vec2 min{area.x / width, area.y / height};
        const Engine::Vec2 max{(area.x + area.width) / width, (area.y + area.height) / height};
        // A safe area reaching outside the screen (bad data from the device) is not applied.
        if (min.x >= 0 && max.x >= 0 && min.y >= 0 && max.y >= 0) _panel->SetAnchors(min, max);
    }
    if (_logEnabled) {
        Engine::Log::Info("New safe area applied to " + gameObject().name() +
                          ": x=" + Text(area.x) + ", y=" + Text(area.y) +
                          ", w=" + Text(area.width) + ", h=" + Text(area.height) +
                          " on full extents w=" + std::to_string(_screenWidth) +
                          ", h=" + std::to_string(_screenHeight));
    }
}

}  // namespace Halvorin
