#pragma once

#include <optional>
#include <string_view>

#include "engine/core/Math.h"

namespace Engine {

// The primary pointer (mouse button 0, which the first touch also drives), the back key, the
// keyboard keys the game uses and up to four gamepads. The back end (window events or a headless
// input script) feeds events between frames; BeginFrame() is called once before each World::Frame
// so "down/up this frame" last one frame, and a press and release between two frames still shows
// as held in the frame that follows. Positions are screen pixels with the origin at the
// bottom-left, y up.
class Input {
public:
    // The keys with a meaning in the game. Escape (and the device's back key) is the back key;
    // arrows and WASD steer, Shift makes it precise; Enter or Space presses the focused button;
    // Tab and Shift+Tab and the arrows move the focus.
    enum class Key {
        Left,
        Right,
        Up,
        Down,
        W,
        A,
        S,
        D,
        LeftShift,
        RightShift,
        Enter,
        Space,
        Tab,
        Escape
    };
    static constexpr int kKeyCount = 14;
    // A gamepad as SDL's game-controller mapping names its parts. A presses, B and Start are the
    // back key, the d-pad and the left stick steer and move the focus.
    enum class PadButton {
        A,
        B,
        X,
        Y,
        Back,
        Start,
        LeftShoulder,
        RightShoulder,
        DpadUp,
        DpadDown,
        DpadLeft,
        DpadRight
    };
    static constexpr int kPadButtonCount = 12;
    enum class PadAxis { LeftX, LeftY };
    static constexpr int kPadAxisCount = 2;
    static constexpr int kMaxPads = 4;
    // Of the stick's travel: a resting stick is never quite centred.
    static constexpr float kStickDeadZone = 0.25f;
    enum class Direction { None, Left, Right, Up, Down };

    // The names scripts use: "Left", "LeftShift", "Enter"; "A", "DpadUp"; "LeftX".
    static const char* KeyName(Key key);
    static std::optional<Key> ParseKey(std::string_view name);
    static const char* PadButtonName(PadButton button);
    static std::optional<PadButton> ParsePadButton(std::string_view name);
    static const char* PadAxisName(PadAxis axis);
    static std::optional<PadAxis> ParsePadAxis(std::string_view name);

    static void BeginFrame();

    // Back-end side.
    static void PointerDown(Vec2 screenPosition);
    static void PointerMove(Vec2 screenPosition);
    static void PointerUp(Vec2 screenPosition);
    static void SetBackKey(bool held);  // the device's own back key
    static void KeyDown(Key key);       // a repeat of a held key changes nothing
    static void KeyUp(Key key);
    // Pads 0..kMaxPads-1. Buttons and axes of a pad that is not connected are ignored; a pad
    // that goes lets go of everything it held.
    static void PadConnected(int pad);
    static void PadDisconnected(int pad);
    static void SetPadButton(int pad, PadButton button, bool down);
    // -1..1 as the stick reports it: x to the right, y downwards.
    static void SetPadAxis(int pad, PadAxis axis, float value);
    // Everything held is let go (the pointer lifts where it is); pads stay connected. For a
    // window that loses the focus: the keys' and buttons' releases would never arrive.
    static void ReleaseAll();
    static void Reset();

    // Game side.
    static bool GetMouseButtonDown(int button = 0);  // pressed this frame
    static bool GetMouseButton(int button = 0);      // held
    static bool GetMouseButtonUp(int button = 0);    // released this frame
    static Vec2 mousePosition();
    static int touchCount();
    // The back key: Escape, the device's back key, a pad's B or Start.
    static bool GetBackKey();      // held (called every frame the key stays down)
    static bool GetBackKeyDown();  // pressed this frame

    // Whether touches after the first are reported (the game turns them off at start-up). Only
    // the primary pointer is ever tracked, so this is a setting the back end honours.
    static void SetMultiTouchEnabled(bool enabled);
    static bool multiTouchEnabled();

    static bool GetKey(Key key);  // held
    static bool GetKeyDown(Key key);
    static bool GetKeyUp(Key key);
    static bool IsPadConnected(int pad);
    static int padCount();
    static bool GetPadButton(PadButton button);  // held on any pad
    static bool GetPadButtonDown(PadButton button);

    // Steering, beside the pointer: the arrows, WASD, a d-pad or a left stick past its dead zone.
    // While a screen's buttons take the directions to move their focus (a popup over the
    // battle: UISystem::TakesDirections), they steer nothing and both of these are quiet.
    //
    // movement(): the direction, y up, at most 1 long; the keys and d-pad give a unit vector
    // (diagonals too), the stick its travel beyond the dead zone.
    static Vec2 movement();
    // A movement key, the d-pad or the stick is held: for hold-to-play, a held pointer.
    static bool GetMovementHeld();
    // Shift is held: the ship moves slowly and precisely.
    static bool GetPreciseMovement();

    // For the UI: Enter, Space or a pad's A pressed this frame; the direction an arrow key, the
    // d-pad or the stick was pushed in this frame (WASD are letters, for text, not the focus).
    static bool GetSubmitDown();
    static Direction GetNavigateDown();

    // The game steers something with the pointer: the window hides the mouse cursor until the
    // pointer is let go.
    static void HidePointerWhileHeld();
    static bool pointerHidden();

private:
    static Vec2 RawMovement();
};

}  // namespace Engine
