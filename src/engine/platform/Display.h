#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;  // x, y: bottom-left corner
    constexpr bool operator==(const Rect&) const = default;
};

// The game's screen in pixels (the letterboxed portrait view in window mode; 1080x1920 in
// headless mode), origin bottom-left, y up.
class Screen {
public:
    static int width();
    static int height();
    static float dpi();
    static Rect safeArea();
    static bool IsPortrait() { return height() >= width(); }

    // Back-end side. The safe area defaults to the whole screen.
    static void Set(int width, int height, float dpi);
    static void SetSafeArea(Rect safeArea);
    static void SetTargetFrameRate(int fps);
    static int targetFrameRate();
    static void SetSleepTimeout(int value);  // -1: never sleep; recorded only on the desktop
    static int sleepTimeout();
    static void Vibrate();  // no vibration motor on the desktop: noted in the trace
};

// An orthographic camera looking down -z. The battle's view is about 10.8 x 19.2 world units:
// orthographicSize is half the visible height.
class Camera : public Component {
public:
    float orthographicSize = 9.6f;
    // The part of the screen it draws into, in fractions of the screen (x, y from the
    // bottom-left, width, height); the whole screen by default. Its aspect is the view's.
    Rect rect{0, 0, 1, 1};

    void OnEnable() override;
    void OnDisable() override;

    // The first enabled camera, or null.
    static Camera* Main();

    Vec2 center() const;
    float visibleHeight() const { return orthographicSize * 2; }
    float visibleWidth() const;

    Vec3 ScreenToWorldPoint(Vec2 screen) const;
    Vec2 WorldToScreenPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec2 viewport) const;  // (0,0) bottom-left .. (1,1) top-right
    Vec2 WorldToViewportPoint(Vec3 world) const;
    // `rect` in screen pixels.
    Rect pixelRect() const;
};

// Conversions through the main camera, or through a default view centred on the origin when the
// scene has none, so callers never test for absence.
namespace View {
Vec3 ScreenToWorld(Vec2 screen);
Vec2 WorldToScreen(Vec3 world);
Vec3 ViewportToWorld(Vec2 viewport);
}  // namespace View

}  // namespace Engine
