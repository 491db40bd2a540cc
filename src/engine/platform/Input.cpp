/*
 * Turns pointer, key, back-key and gamepad events into a per-frame picture that game code can
 * poll. Event calls change the live state at once and mark edges as pending; BeginFrame latches
 * those edges, so a press or release is reported for one frame, and picks that frame's navigation
 * step. Both sides meet in one static state object. BeginFrame has to run once per frame, after
 * the frame's events and before the queries: without it no new edge shows, and a second call would
 * drop the edges just latched. Movement merges keys, d-pads and sticks, and gives way when the UI
 * takes directions.
 */
#include "engine/platform/Input.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "engine/core/World.h"
#include "engine/platform/RunRecording.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

// The order must match Input::Key, because names are looked up by enum value and parsing casts the
// index back. Too many names do not compile, but too few leave null pointers at the end, which
// Find would then compare against.
constexpr std::array<const char*, Input::kKeyCount> kKeyNames = {
    "Left", "Right",     "Up",         "Down",  "W",     "A",   "S",
    "D",    "LeftShift", "RightShift", "Enter", "Space", "Tab", "Escape"};
constexpr std::array<const char*, Input::kPadButtonCount> kPadButtonNames = {
    "A",      "B",        "X",        "Y",        "Back", "Start", "LeftShoulder", "RightShoulder",
    "DpadUp", "DpadDown", "DpadLeft", "DpadRight"};
constexpr std::array<const char*, Input::kPadAxisCount> kPadAxisNames = {"LeftX", "LeftY"};

// The stick moves the focus once it is pushed past this, and again only after it came back
// below the release mark: a stick wobbling on the threshold does not step twice.
constexpr float kStickNavigatePush = 0.5f;
constexpr float kStickNavigateRelease = 0.3f;

// Exact, case-sensitive match; the index found doubles as the enum value in the Parse functions.
template <std::size_t N>
std::optional<std::size_t> Find(const std::array<const char*, N>& names, std::string_view name) {
    for (std::size_t i = 0; i < N; ++i) {
        if (name == names[i]) return i;
    }
    return std::nullopt;
}

// A key or button as the frame sees it: held, and the edges that arrived since the last
// frame, latched for one frame.
struct Button {
    // Live state, changed as events arrive; down and up below hold still from one Latch to the
    // next.
    bool held = false;
    bool down = false;
    bool up = false;
    bool pendingDown = false;
    bool pendingUp = false;

    void Press() {
        // A repeated press while already held makes no second edge, so key repeat does not look
        // like new presses.
        if (!held) pendingDown = true;
        held = true;
    }
    void Release() {
        // A release without a press before it leaves no edge.
        if (held) pendingUp = true;
        held = false;
    }
    void Latch() {
        down = pendingDown;
        up = pendingUp;
        // Cleared so that an edge lasts one frame; events arriving from here on wait for the next
        // Latch.
        pendingDown = pendingUp = false;
    }
    // A press and release between two frames counts as held in the frame after.
    bool Held() const { return held || down; }
};

struct Pad {
    bool connected = false;
    std::array<Button, Input::kPadButtonCount> buttons;
    std::array<float, Input::kPadAxisCount> axes{};
};

struct InputState {
    Button pointer;
    Vec2 position;
    bool pointerHidden = false;
    Button back;  // the device's back key
    std::array<Button, Input::kKeyCount> keys;
    std::array<Pad, Input::kMaxPads> pads;
    Input::Direction stickDirection = Input::Direction::None;
    Input::Direction navigateDown = Input::Direction::None;
    bool multiTouch = true;
};
// Built on first use, so a call from another static's constructor still finds it ready. Access
// takes no lock, so calls must not overlap across threads.
InputState& S() {
    static InputState state;
    return state;
}

// The back key, every key and every pad's buttons (not the pointer, which has its position).
template <class Fn>
void ForEachButton(Fn fn) {
    auto& s = S();
    fn(s.back);
    for (Button& k : s.keys)
        fn(k);
    for (Pad& pad : s.pads) {
        for (Button& b : pad.buttons)
            fn(b);
    }
}

Button& KeyOf(Input::Key k) {
    return S().keys[static_cast<std::size_t>(k)];
}

// Null for an id outside 0..kMaxPads-1; the callers check for it and treat such a pad as not
// connected.
Pad* PadOf(int pad) {
    if (pad < 0 || pad >= Input::kMaxPads) return nullptr;
    return &S().pads[static_cast<std::size_t>(pad)];
}

template <class Test>
bool AnyPad(Input::PadButton b, Test test) {
    for (const Pad& pad : S().pads) {
        if (pad.connected && test(pad.buttons[static_cast<std::size_t>(b)])) return true;
    }
    return false;
}

// The stick that is pushed furthest, y up, as it reports.
Vec2 RawStick() {
    Vec2 best;
    for (const Pad& pad : S().pads) {
        if (!pad.connected) continue;
        // Axis 1 reports y downwards, so it is negated to make up positive, as in the digital
        // movement.
        const Vec2 v{pad.axes[0], -pad.axes[1]};
        if (v.SqrLength() > best.SqrLength()) best = v;
    }
    return best;
}

// The same with the dead zone taken out: the travel beyond it, 0..1.
Vec2 Stick() {
    const Vec2 v = RawStick();
    const float length = std::sqrt(v.SqrLength());
    if (length <= Input::kStickDeadZone) return {};
    // Rescaling makes movement start from 0 at the edge of the dead zone instead of jumping. With
    // a dead zone of 0.2, for example, a length of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5. The cap at 1
    // matters for a stick in the corner: (1, 1) has length 1.41.
    const float travel =
        (std::min(length, 1.0f) - Input::kStickDeadZone) / (1.0f - Input::kStickDeadZone);
    // Dividing by length keeps the direction and leaves travel as the new length; the early return
    // above keeps a centred stick out of this division.
    return v * (travel / length);
}

// Takes the direction of the last frame and returns the one for this frame. Pushed to x = 0.6 from
// rest the stick gives Right, at 0.4 it is still Right, at 0.2 it is None, and it needs 0.5 again
// to step.
Input::Direction StickDirection(Input::Direction now) {
    const Vec2 v = RawStick();
    const float ax = std::fabs(v.x), ay = std::fabs(v.y);
    // Still pushed the way it went: keep it until it comes back.
    switch (now) {
        case Input::Direction::Left:
            if (-v.x >= kStickNavigateRelease) return now;
            break;
        case Input::Direction::Right:
            if (v.x >= kStickNavigateRelease) return now;
            break;
        case Input::Direction::Up:
            if (v.y >= kStickNavigateRelease) return now;
            break;
        case Input::Direction::Down:
            if (-v.y >= kStickNavigateRelease) return now;
            break;
        case Input::Direction::None:
            break;
    }
    // Also reached when the old direction has just been let go, so a quick swing from Right to Up
    // changes direction in one frame without passing through None.
    if (std::max(ax, ay) < kStickNavigatePush) return Input::Direction::None;
    // An exact diagonal counts as horizontal.
    if (ax >= ay) return v.x < 0 ? Input::Direction::Left : Input::Direction::Right;
    return v.y > 0 ? Input::Direction::Up : Input::Direction::Down;
}

// With no current world or no UI system nothing claims the directions, and movement stays free.
bool DirectionsTakenByUI() {
    World* world = World::Current();
    UISystem* ui = world ? world->FindSystem<UISystem>() : nullptr;
    return ui && ui->TakesDirections();
}

}  // namespace

const char* Input::KeyName(Key key) {
    return kKeyNames[static_cast<std::size_t>(key)];
}
std::optional<Input::Key> Input::ParseKey(std::string_view name) {
    const auto i = Find(kKeyNames, name);
    return i ? std::optional<Key>(static_cast<Key>(*i)) : std::nullopt;
}
const char* Input::PadButtonName(PadButton button) {
    return kPadButtonNames[static_cast<std::size_t>(button)];
}
std::optional<Input::PadButton> Input::ParsePadButton(std::string_view name) {
    const auto i = Find(kPadButtonNames, name);
    return i ? std::optional<PadButton>(static_cast<PadButton>(*i)) : std::nullopt;
}
const char* Input::PadAxisName(PadAxis axis) {
    return kPadAxisNames[static_cast<std::size_t>(axis)];
}
std::optional<Input::PadAxis> Input::ParsePadAxis(std::string_view name) {
    const auto i = Find(kPadAxisNames, name);
    return i ? std::optional<PadAxis>(static_cast<PadAxis>(*i)) : std::nullopt;
}

void Input::BeginFrame() {
    auto& s = S();
    s.pointer.Latch();
    // Latching comes before the navigation step below, which reads the fresh down edges.
    ForEachButton([](Button& b) { b.Latch(); });
    const Direction stick = StickDirection(s.stickDirection);
    // Only a change of direction is a step; holding the stick does not repeat it, and returning to
    // None gives None.
    const Direction stickDown = stick != s.stickDirection ? stick : Direction::None;
    // Stored even when a key or d-pad wins below, so the stick's step is used up in this frame and
    // not delivered late.
    s.stickDirection = stick;

    s.navigateDown = Direction::None;
    const auto pressed = [](Key key, PadButton dpad) {
        return KeyOf(key).down || AnyPad(dpad, [](const Button& b) { return b.down; });
    };
    // One direction per frame: if several go down together, the first in this order wins, and the
    // stick comes last.
    if (pressed(Key::Left, PadButton::DpadLeft)) {
        s.navigateDown = Direction::Left;
    } else if (pressed(Key::Right, PadButton::DpadRight)) {
        s.navigateDown = Direction::Right;
    } else if (pressed(Key::Up, PadButton::DpadUp)) {
        s.navigateDown = Direction::Up;
    } else if (pressed(Key::Down, PadButton::DpadDown)) {
        s.navigateDown = Direction::Down;
    } else {
        s.navigateDown = stickDown;
    }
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
    s.pointer.Press();
}

// The position is not latched: queries see it at once, and of several moves between two frames
// only the last remains.
void Input::PointerMove(Vec2 p) {
    Record("move", p);
    S().position = p;
}

void Input::PointerUp(Vec2 p) {
    Record("up", p);
    auto& s = S();
    s.position = p;
    s.pointer.Release();
    // Hiding lasts no longer than the press that asked for it.
    s.pointerHidden = false;
}

void Input::SetBackKey(bool held) {
    if (RunRecording::IsRecording()) RunRecording::Note("back", held);
    if (held) {
        S().back.Press();
    } else {
        S().back.Release();
    }
}

void Input::KeyDown(Key key) {
    KeyOf(key).Press();
}

void Input::KeyUp(Key key) {
    KeyOf(key).Release();
}

void Input::PadConnected(int pad) {
    if (Pad* p = PadOf(pad)) p->connected = true;
}

void Input::PadDisconnected(int pad) {
    Pad* p = PadOf(pad);
    if (!p || !p->connected) return;
    // Its releases are seen by the next frame: a held direction or button does not stick.
    for (Button& b : p->buttons)
        b.Release();
    // Cleared so that a pad plugged in again does not start with its old push.
    p->axes = {};
    p->connected = false;
}

void Input::SetPadButton(int pad, PadButton button, bool down) {
    Pad* p = PadOf(pad);
    if (!p || !p->connected) return;
    Button& b = p->buttons[static_cast<std::size_t>(button)];
    if (down) {
        b.Press();
    } else {
        b.Release();
    }
}

void Input::SetPadAxis(int pad, PadAxis axis, float value) {
    Pad* p = PadOf(pad);
    // NaN would pass through clamp unchanged and spoil the movement computed from it, so values
    // that are not finite are dropped and the axis keeps its last one.
    if (!p || !p->connected || !std::isfinite(value)) return;
    p->axes[static_cast<std::size_t>(axis)] = std::clamp(value, -1.0f, 1.0f);
}

// Lets go of everything as if by events, so the next frame sees the up edges. Pads stay connected.
void Input::ReleaseAll() {
    auto& s = S();
    // Goes through PointerUp so that the release is recorded and the pointer shown again.
    if (s.pointer.held) PointerUp(s.position);
    ForEachButton([](Button& b) { b.Release(); });
    for (Pad& pad : s.pads)
        pad.axes = {};
}

// Unlike ReleaseAll this leaves no up edges: pending ones are lost too, and pads count as
// unplugged until PadConnected is called again.
void Input::Reset() {
    const bool multiTouch = S().multiTouch;
    S() = InputState{};
    S().multiTouch = multiTouch;  // a setting, not pointer state
}

void Input::SetMultiTouchEnabled(bool enabled) {
    S().multiTouch = enabled;
}
bool Input::multiTouchEnabled() {
    return S().multiTouch;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && S().pointer.down;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && S().pointer.Held();
}
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && S().pointer.up;
}
Vec2 Input::mousePosition() {
    return S().position;
}
int Input::touchCount() {
    return S().pointer.held ? 1 : 0;
}

bool Input::GetBackKey() {
    const auto held = [](const Button& b) { return b.Held(); };
    return S().back.Held() || KeyOf(Key::Escape).Held() || AnyPad(PadButton::B, held) ||
           AnyPad(PadButton::Start, held);
}
bool Input::GetBackKeyDown() {
    const auto down = [](const Button& b) { return b.down; };
    return S().back.down || KeyOf(Key::Escape).down || AnyPad(PadButton::B, down) ||
           AnyPad(PadButton::Start, down);
}

bool Input::GetKey(Key key) {
    return KeyOf(key).Held();
}
bool Input::GetKeyDown(Key key) {
    return KeyOf(key).down;
}
bool Input::GetKeyUp(Key key) {
    return KeyOf(key).up;
}
bool Input::IsPadConnected(int pad) {
    const Pad* p = PadOf(pad);
    return p && p->connected;
}
int Input::padCount() {
    int n = 0;
    for (const Pad& pad : S().pads)
        n += pad.connected ? 1 : 0;
    return n;
}
bool Input::GetPadButton(PadButton button) {
    return AnyPad(button, [](const Button& b) { return b.Held(); });
}
bool Input::GetPadButtonDown(PadButton button) {
    return AnyPad(button, [](const Button& b) { return b.down; });
}

// Opposite directions cancel, and keys or d-pad win over the stick. Right and Up together give (1,
// 1), scaled to about (0.71, 0.71), so diagonals are no faster than straight movement.
Vec2 Input::RawMovement() {
    const auto axis = [](Key minusKey, Key minusLetter, PadButton minusPad, Key plusKey,
                         Key plusLetter, PadButton plusPad) {
        const bool minus = GetKey(minusKey) || GetKey(minusLetter) || GetPadButton(minusPad);
        const bool plus = GetKey(plusKey) || GetKey(plusLetter) || GetPadButton(plusPad);
        return float(plus) - float(minus);
    };
    const Vec2 digital{
        axis(Key::Left, Key::A, PadButton::DpadLeft, Key::Right, Key::D, PadButton::DpadRight),
        axis(Key::Down, Key::S, PadButton::DpadDown, Key::Up, Key::W, PadButton::DpadUp)};
    if (digital.SqrLength() > 0) return digital * (1.0f / std::sqrt(digital.SqrLength()));
    return Stick();
}

Vec2 Input::movement() {
    const Vec2 v = RawMovement();
    // Testing for zero first spares the UI lookup while nothing is pushed.
    if (v.SqrLength() == 0 || DirectionsTakenByUI()) return {};
    return v;
}

// Asks whether a direction is held, not whether it adds up to movement: Left and Right together
// are true here while movement() may be zero.
bool Input::GetMovementHeld() {
    const bool held = GetKey(Key::Left) || GetKey(Key::Right) || GetKey(Key::Up) ||
                      GetKey(Key::Down) || GetKey(Key::W) || GetKey(Key::A) || GetKey(Key::S) ||
                      GetKey(Key::D) || GetPadButton(PadButton::DpadLeft) ||
                      GetPadButton(PadButton::DpadRight) || GetPadButton(PadButton::DpadUp) ||
                      GetPadButton(PadButton::DpadDown) || Stick().SqrLength() > 0;
    return held && !DirectionsTakenByUI();
}

bool Input::GetPreciseMovement() {
    return GetKey(Key::LeftShift) || GetKey(Key::RightShift);
}

bool Input::GetSubmitDown() {
    return GetKeyDown(Key::Enter) || GetKeyDown(Key::Space) || GetPadButtonDown(PadButton::A);
}

Input::Direction Input::GetNavigateDown() {
    return S().navigateDown;
}

void Input::HidePointerWhileHeld() {
    // Ignored with no press under way, since only a later PointerUp or Reset would clear the flag.
    if (S().pointer.held) S().pointerHidden = true;
}

bool Input::pointerHidden() {
    return S().pointerHidden;
}

}  // namespace Engine
