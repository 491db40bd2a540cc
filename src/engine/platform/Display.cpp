/*
 * Keeps the screen settings and converts points between screen pixels, viewport fractions and
 * world units. Camera's methods and the View functions both take a ViewParams snapshot and run it
 * through the same helpers, with the viewport as the middle step between pixels and world. Enabled
 * cameras sit in a shared list, and View works through the first of them or a default view.
 */
#include "engine/platform/Display.h"

#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/platform/RunRecording.h"

namespace Engine {

namespace {
struct ScreenState {
    int width = 1080;
    int height = 1920;
    float dpi = 96;
    bool customSafeArea = false;
    Rect safeArea;
    int targetFrameRate = 60;
    int sleepTimeout = 0;
};
// A function-local static is built on first use, so code that runs during static initialisation
// can already call it.
ScreenState& S() {
    static ScreenState state;
    return state;
}
std::vector<Camera*>& Cameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

struct ViewParams {
    Vec2 center;
    float height;
    Rect pixels;  // the camera's part of the screen
};
Rect WholeScreen() {
    return {0, 0, float(S().width), float(S().height)};
}
// Without a camera the view is 19.2 units high around the origin; on a 1080x1920 screen that makes
// it 19.2 * 0.5625 = 10.8 wide.
ViewParams Params(const Camera* camera) {
    if (camera) return {camera->center(), camera->visibleHeight(), camera->pixelRect()};
    return {{0, 0}, 19.2f, WholeScreen()};
}
// A rect with no height falls back to 9:16 (1080 / 1920 = 0.5625) rather than dividing by zero.
float Aspect(const Rect& pixels) {
    return pixels.height > 0 ? pixels.width / pixels.height : 0.5625f;
}

// With a 10.8 x 19.2 view, viewport (1, 0.5) lands 5.4 units right of the centre. The result lies
// on the z = 0 plane.
Vec3 ViewportToWorldWith(const ViewParams& p, Vec2 v) {
    const float h = p.height, w = h * Aspect(p.pixels);
    return {p.center.x + (v.x - 0.5f) * w, p.center.y + (v.y - 0.5f) * h, 0};
}
// Divides by the view's extents, so both the visible height and the aspect must be non-zero.
Vec2 WorldToViewportWith(const ViewParams& p, Vec3 world) {
    const float h = p.height, w = h * Aspect(p.pixels);
    return {(world.x - p.center.x) / w + 0.5f, (world.y - p.center.y) / h + 0.5f};
}
Vec2 ScreenToViewport(const ViewParams& p, Vec2 s) {
    const Rect& r = p.pixels;
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0};
}
Vec2 ViewportToScreen(const ViewParams& p, Vec2 v) {
    const Rect& r = p.pixels;
    return {r.x + v.x * r.width, r.y + v.y * r.height};
}
}  // namespace

int Screen::width() {
    return S().width;
}
int Screen::height() {
    return S().height;
}
float Screen::dpi() {
    return S().dpi;
}
Rect Screen::safeArea() {
    // The default is worked out on every call and so follows Set; a rect from SetSafeArea stays as
    // given when the size changes.
    return S().customSafeArea ? S().safeArea : Rect{0, 0, float(S().width), float(S().height)};
}
void Screen::Set(int width, int height, float dpi) {
    if (RunRecording::IsRecording()) RunRecording::Note("screen", {width, height, dpi});
    // The recording above notes the size as passed; the stored one is at least 1x1, which keeps
    // later divisions by it valid.
    S().width = std::max(1, width);
    S().height = std::max(1, height);
    S().dpi = dpi;
}
void Screen::SetSafeArea(Rect safeArea) {
    S().safeArea = safeArea;
    S().customSafeArea = true;
}
void Screen::SetTargetFrameRate(int fps) {
    S().targetFrameRate = fps;
}
int Screen::targetFrameRate() {
    return S().targetFrameRate;
}
void Screen::SetSleepTimeout(int value) {
    S().sleepTimeout = value;
}
int Screen::sleepTimeout() {
    return S().sleepTimeout;
}
void Screen::Vibrate() {
    Trace::Write("device", "vibrate");
}

void Camera::OnEnable() {
    Cameras().push_back(this);
}
void Camera::OnDisable() {
    std::erase(Cameras(), this);
}
Camera* Camera::Main() {
    // The list is in order of enabling: a camera switched off and on again goes to the back, and
    // the next one becomes the main camera.
    return Cameras().empty() ? nullptr : Cameras().front();
}

Vec2 Camera::center() const {
    return transform().position().xy();
}
float Camera::visibleWidth() const {
    return visibleHeight() * Aspect(pixelRect());
}
Rect Camera::pixelRect() const {
    const float w = float(S().width), h = float(S().height);
    // A rect of {0.5, 0, 0.5, 1} on a 1080x1920 screen gives {540, 0, 540, 1920}.
    return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}

Vec3 Camera::ViewportToWorldPoint(Vec2 v) const {
    return ViewportToWorldWith(Params(this), v);
}
Vec2 Camera::WorldToViewportPoint(Vec3 w) const {
    return WorldToViewportWith(Params(this), w);
}
Vec3 Camera::ScreenToWorldPoint(Vec2 s) const {
    const ViewParams p = Params(this);
    return ViewportToWorldWith(p, ScreenToViewport(p, s));
}
Vec2 Camera::WorldToScreenPoint(Vec3 w) const {
    const ViewParams p = Params(this);
    return ViewportToScreen(p, WorldToViewportWith(p, w));
}

namespace View {
Vec3 ScreenToWorld(Vec2 screen) {
    const ViewParams p = Params(Camera::Main());
    return ViewportToWorldWith(p, ScreenToViewport(p, screen));
}
Vec2 WorldToScreen(Vec3 world) {
    const ViewParams p = Params(Camera::Main());
    return ViewportToScreen(p, WorldToViewportWith(p, world));
}
Vec3 ViewportToWorld(Vec2 viewport) {
    return ViewportToWorldWith(Params(Camera::Main()), viewport);
}
}  // namespace View

}  // namespace Engine
