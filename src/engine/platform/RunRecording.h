#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A run's outside world, frame by frame: what reached the game from outside (pointer, back key,
// keyboard, gamepads, typed text, application events, screen size, developer commands) and how
// long each frame was, with what the run started from (seed, clock, scene, saved preferences).
// Written by a window run with --record; a headless run with --replay feeds it back and reaches the
// same state.
//
// The file is JSON lines. The first line is the header:
//   {"recording": 1, "seed": 7, "now": 1767225600, "scene": "Level1", "autopilot": false,
//    "commands": false, "screen": [540, 960, 96], "saved": {<every preference at the start>},
//    "services": {<the data folder's local_services.json>} or null}
// then, in the order they happened, the events that reached the game before frame F and the
// frame itself:
//   {"f": 12, "pointer": "down"|"move"|"up", "at": [270.5, 800]}  screen pixels, y up
//   {"f": 12, "back": true}                 the back key held or let go
//   {"f": 12, "text": "abc"}                {"f": 12, "key": "backspace"|"enter"}
//   {"f": 12, "app": "focus_lost"|"focus_gained"|"background"|"foreground"}
//   {"f": 12, "screen": [w, h, dpi]}        the view changed size
//   {"f": 12, "keydown": "Left"}, {"f": 12, "keyup": "Left"}   Input::Key names
//   {"f": 12, "pad": [0, "connect"|"disconnect"]}   a gamepad, 0..3, plugged in or pulled out
//   {"f": 12, "button": [0, "A", true]}     a pad button pressed (true) or let go
//   {"f": 12, "axis": [0, "LeftX", -0.8]}   a pad's stick
//   {"f": 12, "cmd": "{\"cmd\":\"add_coin\",\"data\":\"5\"}"}   as the command receiver got it
//   {"f": 12, "dt": 0.0166}                 frame 12 ran, this many unscaled seconds long
// What the game raises itself while a frame runs (the autopilot's pointer) is not recorded:
// a replay raises it again.
class RunRecording {
public:
    static constexpr int kVersion = 1;

    struct Header {
        uint32_t seed = 0;
        int64_t now = 0;    // whole seconds since 1970 UTC when the run started
        std::string scene;  // the one asked for after the boot scene; "" for the player's
        bool autopilot = false;
        bool commands = false;  // developer commands were taken (not only logged)
        int width = 0, height = 0;
        float dpi = 0;
        nlohmann::json saved = nlohmann::json::object();
        // The stand-ins' settings file of the data folder (ads, analytics), null when none.
        nlohmann::json services;
    };
    // One line after the header; `kind` is its member other than "f" ("dt" for a frame).
    struct Event {
        long frame = 0;
        std::string kind;
        nlohmann::json value;
    };
    struct Recording {
        Header header;
        std::vector<Event> events;
    };

    // Truncates the file and writes the header; false with `error` set when it cannot be written.
    static bool Start(const std::string& path, const Header& header, std::string& error);
    // Closes the file; false when anything could not be written.
    static bool Stop();
    static bool IsRecording();

    // Hooks of the engine's entry points for outside input; no-ops unless recording, and
    // ignored while a frame runs.
    static void Note(std::string_view kind, nlohmann::json value);
    // After each frame, with the length it ran.
    static void FrameRan(long frame, float unscaledDt);

    // Reads a whole recording; on a problem answers false with `error` naming the file, the line
    // and what was wrong.
    static bool Read(const std::string& path, Recording& out, std::string& error);
    // A recording's text read as Read reads the file's; `path` names it in `error`.
    static bool ReadText(std::string_view text, const std::string& path, Recording& out,
                         std::string& error);
};

}  // namespace Engine
