#include "engine/platform/Input.h"

#include "engine/platform/RunRecording.h"

namespace Engine {

namespace {
struct InputState {
    bool held = false;
    bool down = false;  // latched until the next BeginFrame
    bool up = false;
    bool pendingDown = false;
    bool pendingUp = false;
    Vec2 position;
    bool back = false;
    bool backDown = false;
    bool pendingBackDown = false;
};
InputState& S() {
    static InputState state;
    return state;
}
}  // namespace

void Input::BeginFrame() {
    auto& s = S();
    // Events that arrived since the last frame become this frame's edges; a press and release
    // between two frames still shows as a down and an up.
    s.down = s.pendingDown;
    s.up = s.pendingUp;
    s.backDown = s.pendingBackDown;
    s.pendingDown = s.pendingUp = s.pendingBackDown = false;
}

namespace {
void Record(const char* kind, Vec2 p) {
    if (RunRecording::IsRecording())
        RunRecording::Note("pointer", {{"pointer", kind}, {"at", {p.x, p.y}}});
}
}  // namespace

void Input::PointerDown(Vec2 p) {
    Record("down", p);
    auto& s = S();
    s.position = p;
    if (!s.held) s.pendingDown = true;
    s.held = true;
}

void Input::PointerMove(Vec2 p) {
    Record("move", p);
    S().position = p;
}

void Input::PointerUp(Vec2 p) {
    Record("up", p);
    auto& s = S();
    s.position = p;
    if (s.held) s.pendingUp = true;
    s.held = false;
}

void Input::SetBackKey(bool held) {
    if (RunRecording::IsRecording()) RunRecording::Note("back", held);
    auto& s = S();
    if (held && !s.back) s.pendingBackDown = true;
    s.back = held;
}

void Input::Reset() {
    S() = InputState{};
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && (S().held || S().down);
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().up;
}
Vec2 Input::mousePosition() {
    return S().position;
}
bool Input::GetBackKey() {
    return S().back || S().backDown;
}
bool Input::GetBackKeyDown() {
    return S().backDown;
}
int Input::touchCount() {
    return S().held ? 1 : 0;
}

}  // namespace Engine
