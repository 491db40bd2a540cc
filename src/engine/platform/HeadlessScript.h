#pragma once

// The timed scripts of a headless run: JSON lines with "t" in unscaled seconds since start.
//   --input     {"t": 1.5, "down": [540, 1500]}, {"t": 1.6, "move": [560, 1480]},
//               {"t": 9, "up": [560, 1480]}   pixels of a 1080x1920 screen, y down
//               {"t": 5, "app": "background"}  also "foreground", "focus_lost", "focus_gained",
//                                              "quit": the device's application events
//               {"t": 3, "press": "UIConfirm.OnClickYes"}   a tap (down and up in one frame)
//                   on the centre of what FindPressPoint picks (see UIFinder.h), optionally
//                   with "arg" (an integer or a string) and "index" (from 0)
//               {"t": 4, "type": "12"}   text typed into the field being edited; "\n" in it
//                   is the Enter key, which ends the edit
//               {"t": 2, "key": "Left", "down": true}   a key pressed or let go (Input::Key names)
//               {"t": 1, "pad": "connect"}, {"t": 9, "pad": "disconnect"}   a gamepad plugged
//                   in or pulled out
//               {"t": 3, "button": "A", "down": true}   a pad button (Input::PadButton names)
//               {"t": 4, "axis": "LeftX", "value": -0.8}   the left stick, -1..1, y downwards
//                   pad lines take "id": the pad, 0..3 (default 0)
//   --commands  {"t": 2, "cmd": "add_coin", "data": "500"}   ("data" optional, a string)
// Blank lines are skipped; lines may come in any order (equal times keep file order).

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/Input.h"

namespace Engine {

// One line of the device's timeline: a pointer event, a press or typed text for the UI, an
// application event, or a keyboard or gamepad event.
struct InputEvent {
    enum class Kind {
        Down,
        Move,
        Up,
        Press,
        Type,
        App,
        Key,
        PadConnect,
        PadDisconnect,
        PadButton,
        PadAxis
    };
    double t = 0;
    Kind kind = Kind::Down;
    Vec2 position;     // Down, Move, Up: script pixels, 1080x1920, origin top-left, y down
    std::string text;  // Press: what it aims at; Type: the text
    std::optional<std::string> arg;       // Press: the bound argument, as text
    std::optional<int> index;             // Press: which match
    AppEvent app = AppEvent::Background;  // Kind::App
    Input::Key key = Input::Key::Left;    // Kind::Key
    Input::PadButton button = Input::PadButton::A;
    Input::PadAxis axis = Input::PadAxis::LeftX;
    bool pressed = false;  // Key, PadButton: down (true) or let go
    float value = 0;       // PadAxis
    int pad = 0;           // pad events
};

struct CommandEvent {
    double t = 0;
    std::string cmd;
    std::string data;
    // {"cmd": ..., "data": ...}: what the command receiver is handed.
    std::string Text() const;
};

// Parse a whole script. On the first bad line answer false with `error` set to one line naming
// the file and line: "input.jsonl:3: expected exactly one of "down", "move", "up"".
bool ParseInputScript(std::string_view text, std::string_view file, std::vector<InputEvent>& out,
                      std::string& error);
bool ParseCommandScript(std::string_view text, std::string_view file,
                        std::vector<CommandEvent>& out, std::string& error);
// The same from a file; an unreadable file is an error too.
bool ReadInputScript(const std::string& path, std::vector<InputEvent>& out, std::string& error);
bool ReadCommandScript(const std::string& path, std::vector<CommandEvent>& out, std::string& error);

// A script position in the current Screen's pixels (origin bottom-left, y up).
Vec2 ScriptToScreen(Vec2 scriptPosition);

// Delivers script events as the clock reaches them: the runner calls DeliverUntil(time the
// coming frame reaches) before each frame, so an event at t is seen by the first frame whose
// unscaled time is at least t. Pointer, key and pad events go to Engine::Input, as the window's
// own do; application events go to the current world through the timeline's own AppFocus, as
// the window delivers its own. A press is aimed when it is delivered, at the UI as the last frame
// left it; one that finds nothing, text typed with no field being edited, and a pad button or
// stick line for a pad not connected are one logged error each, and the script goes on.
class InputTimeline {
public:
    explicit InputTimeline(std::vector<InputEvent> events = {});
    void DeliverUntil(double unscaledTime);
    bool done() const { return _next == _events.size(); }
    // The application's state as the script's events left it: the runner runs no frames while
    // it is paused.
    const AppFocus& app() const { return _app; }

private:
    static void Press(const InputEvent& e);
    static void Type(const std::string& text);

    std::vector<InputEvent> _events;
    std::size_t _next = 0;
    AppFocus _app;
};

class CommandTimeline {
public:
    explicit CommandTimeline(std::vector<CommandEvent> events = {});
    void DeliverUntil(double unscaledTime);  // to Application::DeliverCommand
    bool done() const { return _next == _events.size(); }

private:
    std::vector<CommandEvent> _events;
    std::size_t _next = 0;
};

}  // namespace Engine
