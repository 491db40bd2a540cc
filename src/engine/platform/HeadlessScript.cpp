/*
 * Reads input and command scripts, one JSON object per line, and replays them by time. Both
 * parsers run their lines through ForEachLine, collect events in a local list, sort it by time and
 * hand it over only if every line was good, so a failed parse leaves the caller's list alone. A
 * timeline then holds the sorted events and a position in them, and each DeliverUntil call sends
 * what has come due. Input events go to Input, TextInput or AppFocus; commands go to Application
 * as JSON text.
 */
#include "engine/platform/HeadlessScript.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UIFinder.h"

namespace Engine {

namespace {

// Script positions are written for this size whatever the real screen is: the parser checks
// against it and ScriptToScreen scales from it.
constexpr float kScriptWidth = 1080;
constexpr float kScriptHeight = 1920;
// Times are compared with a little slack: 1.5 s must land on frame 90 at 60 fps.
constexpr double kTimeSlack = 1e-9;

// A stream prints 1.5 as "1.5", where std::to_string would give "1.500000".
std::string FormatSeconds(double t) {
    std::ostringstream out;
    out << t;
    return out.str();
}

using LineParser = std::function<bool(const nlohmann::json& line, std::string& why)>;

// Runs `parse` on every non-blank line; the first failure becomes "file:line: why".
bool ForEachLine(std::string_view text, std::string_view file, const LineParser& parse,
                 std::string& error) {
    std::size_t number = 0;
    std::size_t start = 0;
    // The comparison is <= so that text ending in a newline is walked to its end: for "a\n" (size
    // 2) the second round has start 2, finds an empty line and stops.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Blank lines are counted too, so the number in a message matches the one an editor shows.
        ++number;
        // "\r" is in the set so that an empty line with a Windows line ending counts as blank;
        // after an object, JSON itself takes it as white space.
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        const std::string where = std::string(file) + ":" + std::to_string(number);
        std::string why;
        auto json = ParseJson(line, where, &why);
        if (!json) {
            // ParseJson was given the file and line, so its message is used as it stands; the
            // failures below put them in front here.
            error = why;
            return false;
        }
        if (!json->is_object()) {
            error = where + ": expected a JSON object";
            return false;
        }
        if (!parse(*json, why)) {
            error = where + ": " + why;
            return false;
        }
        if (end == text.size()) break;
    }
    return true;
}

bool ReadTime(const nlohmann::json& line, double& t, std::string& why) {
    auto it = line.find("t");
    // A missing "t" and one that is not a number both end as nullopt and share the message with a
    // negative time.
    const auto seconds = it == line.end() ? std::nullopt : JsonNumber<double>(*it);
    if (!seconds || *seconds < 0) {
        why = "\"t\" must be a number of seconds, 0 or more";
        return false;
    }
    t = *seconds;
    return true;
}

// `member` holds one of the `count` names of E: "\"key\" must be one of Left, Right, ...".
template <class E>
bool ReadNamed(const nlohmann::json& line, const char* member,
               std::optional<E> (*parse)(std::string_view), const char* (*name)(E), int count,
               E& out, std::string& why) {
    // at() throws when the member is missing, so callers test contains() first.
    const nlohmann::json& value = line.at(member);
    const auto parsed = value.is_string() ? parse(value.get<std::string>()) : std::nullopt;
    if (parsed) {
        out = *parsed;
        return true;
    }
    why = std::string("\"") + member + "\" must be one of ";
    // Builds the list of names from the numbers 0 to count - 1, so the enum must run from 0
    // without gaps.
    for (int i = 0; i < count; ++i)
        why += std::string(i ? ", " : "") + name(static_cast<E>(i));
    why += ", not " + QuoteJson(value);
    return false;
}

// The keyboard and gamepad lines: "key", "button", "axis" or "pad" and their companions.
bool IsDeviceLine(const nlohmann::json& line) {
    return line.contains("key") || line.contains("button") || line.contains("axis") ||
           line.contains("pad");
}

bool ReadDeviceLine(const nlohmann::json& line, InputEvent& e, std::string& why) {
    // Counted before anything is read, since the if-chain below would take the first kind it
    // finds: a line with both "key" and "button" gives 2 and is refused.
    int kinds = 0;
    for (const char* kind : {"key", "button", "axis", "pad"})
        kinds += line.contains(kind) ? 1 : 0;
    if (kinds != 1) {
        why = "expected exactly one of \"key\", \"button\", \"axis\", \"pad\"";
        return false;
    }
    // Each kind adds the members it may carry, so "value" on a key line or "id" on a keyboard line
    // is refused as unknown instead of being silently ignored.
    std::vector<std::string> allowed = {"t"};
    if (line.contains("key")) {
        if (!ReadNamed(line, "key", Input::ParseKey, Input::KeyName, Input::kKeyCount, e.key, why))
            return false;
        e.kind = InputEvent::Kind::Key;
        allowed.insert(allowed.end(), {"key", "down"});
    } else if (line.contains("button")) {
        if (!ReadNamed(line, "button", Input::ParsePadButton, Input::PadButtonName,
                       Input::kPadButtonCount, e.button, why))
            return false;
        e.kind = InputEvent::Kind::PadButton;
        allowed.insert(allowed.end(), {"button", "down", "id"});
    } else if (line.contains("axis")) {
        if (!ReadNamed(line, "axis", Input::ParsePadAxis, Input::PadAxisName, Input::kPadAxisCount,
                       e.axis, why))
            return false;
        const auto it = line.find("value");
        const auto value = it == line.end() ? std::nullopt : JsonNumber<float>(*it);
        // Both ends are allowed, the same range that Gamepads produces for a real stick.
        if (!value || *value < -1 || *value > 1) {
            why = "\"value\" must be a number from -1 to 1";
            return false;
        }
        e.kind = InputEvent::Kind::PadAxis;
        e.value = *value;
        allowed.insert(allowed.end(), {"axis", "value", "id"});
    } else {
        const nlohmann::json& pad = line.at("pad");
        const std::string what = pad.is_string() ? pad.get<std::string>() : std::string();
        // A value that is not a string fails this test as well and is quoted in the message.
        if (what != "connect" && what != "disconnect") {
            why = "\"pad\" must be \"connect\" or \"disconnect\", not " + QuoteJson(pad);
            return false;
        }
        e.kind = what == "connect" ? InputEvent::Kind::PadConnect : InputEvent::Kind::PadDisconnect;
        allowed.insert(allowed.end(), {"pad", "id"});
    }
    // Runs once the kind is known, because only then is the list of allowed members complete.
    for (auto it = line.begin(); it != line.end(); ++it) {
        if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end()) {
            why = "unknown member \"" + it.key() + "\"";
            return false;
        }
    }
    // These two kinds have an edge, so "down" is required rather than assumed; 0 and 1 are not
    // booleans in JSON and are refused.
    if (e.kind == InputEvent::Kind::Key || e.kind == InputEvent::Kind::PadButton) {
        const auto down = line.find("down");
        if (down == line.end() || !down->is_boolean()) {
            why = "\"down\" must be true (pressed) or false (let go)";
            return false;
        }
        e.pressed = down->get<bool>();
    }
    // Optional: without it e.pad keeps the value InputEvent starts with. With it, the number must
    // be one of Input's places.
    if (const auto id = line.find("id"); id != line.end()) {
        const auto pad = JsonNumber<int>(*id);
        if (!pad || *pad < 0 || *pad >= Input::kMaxPads) {
            why = "\"id\" must be a pad number from 0 to " + std::to_string(Input::kMaxPads - 1);
            return false;
        }
        e.pad = *pad;
    }
    return true;
}

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
    std::string why;
    auto content = ReadFileText(path, &why);
    if (!content) {
        error = path + ": cannot be read: " + why;
        return false;
    }
    text = std::move(*content);
    return true;
}

}  // namespace

std::string CommandEvent::Text() const {
    // `data` goes in as a string even when it holds JSON itself, so its quotes come out escaped:
    // cmd "go" with data {"n":1} becomes {"cmd":"go","data":"{\"n\":1}"}.
    return nlohmann::json{{"cmd", cmd}, {"data", data}}.dump();
}

// Each line is one event: a time and exactly one kind. Device lines are read by ReadDeviceLine;
// for the rest, the member loop finds the kind and keeps pointers to the values, and the branches
// after it read an application event, a text or a position, whichever the kind calls for.
bool ParseInputScript(std::string_view text, std::string_view file, std::vector<InputEvent>& out,
                      std::string& error) {
    std::vector<InputEvent> events;
    const bool ok = ForEachLine(
        text, file,
        [&](const nlohmann::json& line, std::string& why) {
            InputEvent e;
            if (!ReadTime(line, e.t, why)) return false;
            // Tested first because "down" has two meanings: on a key or button line it is true or
            // false, while in the loop below it is a pointer position.
            if (IsDeviceLine(line)) {
                if (!ReadDeviceLine(line, e, why)) return false;
                events.push_back(e);
                return true;
            }
            int kinds = 0;
            // These point into `line`, so they are good only during this call; null means the
            // member is absent.
            const nlohmann::json* at = nullptr;
            const nlohmann::json* arg = nullptr;
            const nlohmann::json* index = nullptr;
            for (auto it = line.begin(); it != line.end(); ++it) {
                const std::string& key = it.key();
                if (key == "t") continue;
                if (key == "down" || key == "move" || key == "up" || key == "press" ||
                    key == "type" || key == "app") {
                    ++kinds;
                    at = &it.value();
                    e.kind = key == "down"    ? InputEvent::Kind::Down
                             : key == "move"  ? InputEvent::Kind::Move
                             : key == "up"    ? InputEvent::Kind::Up
                             : key == "press" ? InputEvent::Kind::Press
                             : key == "type"  ? InputEvent::Kind::Type
                                              : InputEvent::Kind::App;
                    continue;
                }
                if (key == "arg" || key == "index") {
                    (key == "arg" ? arg : index) = &it.value();
                    continue;
                }
                why = "unknown member \"" + key + "\"";
                return false;
            }
            // With two kinds, `at` and e.kind would hold just the last one met. Passing this test
            // also means `at` is not null, which the code below relies on.
            if (kinds != 1) {
                why =
                    "expected exactly one of \"down\", \"move\", \"up\", \"press\", \"type\", "
                    "\"app\"";
                return false;
            }
            // Checked after the loop, since the order of members in a line must not matter: "arg"
            // may come before "press".
            if ((arg || index) && e.kind != InputEvent::Kind::Press) {
                why = "\"arg\" and \"index\" go with \"press\"";
                return false;
            }
            if (e.kind == InputEvent::Kind::App) {
                const auto app =
                    at->is_string() ? ParseAppEvent(at->get<std::string>()) : std::nullopt;
                if (!app) {
                    why =
                        "\"app\" must be \"background\", \"foreground\", \"focus_lost\", "
                        "\"focus_gained\" or \"quit\", not " +
                        QuoteJson(*at);
                    return false;
                }
                e.app = *app;
                events.push_back(e);
                return true;
            }
            if (e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Type) {
                // Typing an empty text is accepted, but a press needs a name to look for.
                if (!at->is_string() ||
                    (e.kind == InputEvent::Kind::Press && at->get<std::string>().empty())) {
                    why = e.kind == InputEvent::Kind::Press
                              ? "\"press\" must name a handler, an object or a path"
                              : "\"type\" must be a string";
                    return false;
                }
                e.text = at->get<std::string>();
                if (arg) {
                    // An integer is kept as text, so 5 and "5" give the same argument. 2.0 is a
                    // floating-point value to the JSON library and ends in the error below.
                    if (const auto n = JsonNumber<int64_t>(*arg); n && arg->is_number_integer()) {
                        e.arg = std::to_string(*n);
                    } else if (arg->is_string()) {
                        e.arg = arg->get<std::string>();
                    } else {
                        why = "\"arg\" must be an integer or a string";
                        return false;
                    }
                }
                if (index) {
                    const auto n = JsonNumber<int>(*index);
                    // An index above 1000000 is refused too, with the same message.
                    if (!index->is_number_integer() || !n || *n < 0 || *n > 1000000) {
                        why = "\"index\" must be an integer, 0 or more";
                        return false;
                    }
                    e.index = *n;
                }
                events.push_back(std::move(e));
                return true;
            }
            const bool pair = at->is_array() && at->size() == 2;
            const auto x = pair ? JsonNumber<double>((*at)[0]) : std::nullopt;
            const auto y = pair ? JsonNumber<double>((*at)[1]) : std::nullopt;
            if (!x || !y) {
                why = "expected a position [x, y] in pixels";
                return false;
            }
            // The edges count as inside, so [1080, 1920] is accepted.
            if (!(*x >= 0 && *x <= kScriptWidth && *y >= 0 && *y <= kScriptHeight)) {
                why = "position outside the 1080x1920 screen";
                return false;
            }
            // Stays in script coordinates; the conversion waits until delivery and so uses the
            // screen size of that moment.
            e.position = {static_cast<float>(*x), static_cast<float>(*y)};
            events.push_back(std::move(e));
            return true;
        },
        error);
    if (!ok) return false;
    // DeliverUntil stops at the first event that is not yet due, so the list must be in time
    // order. The stable sort keeps lines with equal times as written, so a "down" followed by an
    // "up" at the same time stays a tap.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.t < b.t; });
    out = std::move(events);
    return true;
}

// Takes "t", a required "cmd" and an optional "data", both strings; any other member is an error.
bool ParseCommandScript(std::string_view text, std::string_view file,
                        std::vector<CommandEvent>& out, std::string& error) {
    std::vector<CommandEvent> events;
    const bool ok = ForEachLine(
        text, file,
        [&](const nlohmann::json& line, std::string& why) {
            CommandEvent e;
            if (!ReadTime(line, e.t, why)) return false;
            for (auto it = line.begin(); it != line.end(); ++it) {
                const std::string& key = it.key();
                if (key == "t") continue;
                if (key == "cmd" || key == "data") {
                    if (!it->is_string()) {
                        why = "\"" + key + "\" must be a string";
                        return false;
                    }
                    (key == "cmd" ? e.cmd : e.data) = it->get<std::string>();
                    continue;
                }
                why = "unknown member \"" + key + "\"";
                return false;
            }
            // Catches a missing "cmd" and an empty one alike.
            if (e.cmd.empty()) {
                why = "missing \"cmd\"";
                return false;
            }
            events.push_back(std::move(e));
            return true;
        },
        error);
    if (!ok) return false;
    // Stable for the same reason as in the input script: commands with equal times run in the
    // order written.
    std::stable_sort(events.begin(), events.end(),
                     [](const CommandEvent& a, const CommandEvent& b) { return a.t < b.t; });
    out = std::move(events);
    return true;
}

bool ReadInputScript(const std::string& path, std::vector<InputEvent>& out, std::string& error) {
    std::string text;
    // Parsing is skipped when the file cannot be read, so `error` describes the step that failed.
    // The path also serves as the file name in line errors.
    return ReadFile(path, text, error) && ParseInputScript(text, path, out, error);
}

bool ReadCommandScript(const std::string& path, std::vector<CommandEvent>& out,
                       std::string& error) {
    std::string text;
    return ReadFile(path, text, error) && ParseCommandScript(text, path, out, error);
}

// Scales to the current screen and turns y over, as scripts measure from the top and Screen from
// the bottom. On a 540x960 screen, (270, 480) becomes (270 * 0.5, (1920 - 480) * 0.5) = (135,
// 720).
Vec2 ScriptToScreen(Vec2 p) {
    const float sx = static_cast<float>(Screen::width()) / kScriptWidth;
    const float sy = static_cast<float>(Screen::height()) / kScriptHeight;
    return {p.x * sx, (kScriptHeight - p.y) * sy};
}

// Expects the events in time order, as ParseInputScript leaves them.
InputTimeline::InputTimeline(std::vector<InputEvent> events) : _events(std::move(events)) {}

// The position in the list only moves forward, so an event is sent once, and a call after a long
// gap sends everything that came due in between, in order.
void InputTimeline::DeliverUntil(double unscaledTime) {
    for (; _next < _events.size() && _events[_next].t <= unscaledTime + kTimeSlack; ++_next) {
        const InputEvent& e = _events[_next];
        // Worked out for every kind, but only the three pointer kinds use it.
        const Vec2 p = ScriptToScreen(e.position);
        switch (e.kind) {
            case InputEvent::Kind::Down:
                Input::PointerDown(p);
                break;
            case InputEvent::Kind::Move:
                Input::PointerMove(p);
                break;
            case InputEvent::Kind::Up:
                Input::PointerUp(p);
                break;
            case InputEvent::Kind::Press:
                Press(e);
                break;
            case InputEvent::Kind::Type:
                Type(e.text);
                break;
            case InputEvent::Kind::App:
                // AppFocus needs a world to tell, so without one the focus and background events
                // are dropped, while Quit still has to reach the main loop.
                if (World* world = World::Current()) {
                    _app.Deliver(*world, e.app);
                } else if (e.app == AppEvent::Quit) {
                    Application::Quit();
                }
                break;
            case InputEvent::Kind::Key:
                if (e.pressed) {
                    Input::KeyDown(e.key);
                } else {
                    Input::KeyUp(e.key);
                }
                break;
            case InputEvent::Kind::PadConnect:
                Input::PadConnected(e.pad);
                break;
            case InputEvent::Kind::PadDisconnect:
                Input::PadDisconnected(e.pad);
                break;
            case InputEvent::Kind::PadButton:
            case InputEvent::Kind::PadAxis:
                if (!Input::IsPadConnected(e.pad)) {
                    // A pad that is not there sends nothing; the script is wrong.
                    const std::string what =
                        e.kind == InputEvent::Kind::PadButton
                            ? std::string("button \"") + Input::PadButtonName(e.button) + "\""
                            : std::string("axis \"") + Input::PadAxisName(e.axis) + "\"";
                    Log::Error("--input: " + what + " at " + FormatSeconds(e.t) + " s: pad " +
                               std::to_string(e.pad) + " is not connected");
                } else if (e.kind == InputEvent::Kind::PadButton) {
                    Input::SetPadButton(e.pad, e.button, e.pressed);
                } else {
                    Input::SetPadAxis(e.pad, e.axis, e.value);
                }
                break;
        }
    }
}

// The target is looked up now, not when the script is parsed, so it has to exist only by the time
// of the press. A press that finds nothing is logged and the script goes on.
void InputTimeline::Press(const InputEvent& e) {
    World* world = World::Current();
    // The reason used when there is no world; otherwise FindPressPoint is given the string for its
    // own.
    std::string why = "no world";
    const std::optional<Vec2> at =
        world ? FindPressPoint(*world, {e.text, e.arg, e.index}, why) : std::nullopt;
    if (!at) {
        Log::Error("--input: press \"" + e.text + "\" at " + FormatSeconds(e.t) + " s: " + why);
        return;
    }
    // Both edges land in the coming frame, as a quick tap between two frames does.
    Input::PointerDown(*at);
    // Unlike script positions, the point found is passed on without ScriptToScreen.
    Input::PointerUp(*at);
}

// Splits the text at newlines and sends each newline as the Enter key: "ab\ncd" gives "ab", Enter,
// "cd", and "ab\n" gives "ab", Enter.
void InputTimeline::Type(const std::string& text) {
    if (!TextInput::IsWanted()) {
        Log::Error("--input: type \"" + text + "\": no input field is being edited");
        return;
    }
    std::size_t start = 0;
    while (start <= text.size()) {
        // find() gives npos, the largest size_t, when no newline is left, so min() turns that into
        // the end of the text.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        // Skips empty pieces, so two newlines in a row send two Enters and no empty text.
        if (end > start) TextInput::TextEntered(std::string_view(text).substr(start, end - start));
        if (end == text.size()) break;
        TextInput::KeyPressed(TextInput::Key::Enter);
        start = end + 1;
    }
}

CommandTimeline::CommandTimeline(std::vector<CommandEvent> events) : _events(std::move(events)) {}

// Works like the input timeline, with the same slack, but needs no world: each due command is
// handed to Application in its JSON form.
void CommandTimeline::DeliverUntil(double unscaledTime) {
    for (; _next < _events.size() && _events[_next].t <= unscaledTime + kTimeSlack; ++_next)
        Application::DeliverCommand(_events[_next].Text());
}

}  // namespace Engine
