#include "engine/platform/HeadlessScript.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/Application.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"

namespace Engine {

namespace {

constexpr float kScriptWidth = 1080;
constexpr float kScriptHeight = 1920;
// Times are compared with a little slack: 1.5 s must land on frame 90 at 60 fps.
constexpr double kTimeSlack = 1e-9;

using LineParser = std::function<bool(const nlohmann::json& line, std::string& why)>;

// Runs `parse` on every non-blank line; the first failure becomes "file:line: why".
bool ForEachLine(std::string_view text, std::string_view file, const LineParser& parse,
                 std::string& error) {
    std::size_t number = 0;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        if (line.find_first_not_of(" \t\r") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        const std::string where = std::string(file) + ":" + std::to_string(number);
        std::string why;
        auto json = ParseJson(line, where, &why);
        if (!json) {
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
    const auto seconds = it == line.end() ? std::nullopt : JsonNumber<double>(*it);
    if (!seconds || *seconds < 0) {
        why = "\"t\" must be a number of seconds, 0 or more";
        return false;
    }
    t = *seconds;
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
    return nlohmann::json{{"cmd", cmd}, {"data", data}}.dump();
}

bool ParseInputScript(std::string_view text, std::string_view file, std::vector<PointerEvent>& out,
                      std::string& error) {
    std::vector<PointerEvent> events;
    const bool ok = ForEachLine(
        text, file,
        [&](const nlohmann::json& line, std::string& why) {
            PointerEvent e;
            if (!ReadTime(line, e.t, why)) return false;
            int kinds = 0;
            const nlohmann::json* at = nullptr;
            for (auto it = line.begin(); it != line.end(); ++it) {
                const std::string& key = it.key();
                if (key == "t") continue;
                if (key == "down" || key == "move" || key == "up") {
                    ++kinds;
                    at = &it.value();
                    e.kind = key == "down"   ? PointerEvent::Kind::Down
                             : key == "move" ? PointerEvent::Kind::Move
                                             : PointerEvent::Kind::Up;
                    continue;
                }
                why = "unknown member \"" + key + "\"";
                return false;
            }
            if (kinds != 1) {
                why = "expected exactly one of \"down\", \"move\", \"up\"";
                return false;
            }
            const bool pair = at->is_array() && at->size() == 2;
            const auto x = pair ? JsonNumber<double>((*at)[0]) : std::nullopt;
            const auto y = pair ? JsonNumber<double>((*at)[1]) : std::nullopt;
            if (!x || !y) {
                why = "expected a position [x, y] in pixels";
                return false;
            }
            if (!(*x >= 0 && *x <= kScriptWidth && *y >= 0 && *y <= kScriptHeight)) {
                why = "position outside the 1080x1920 screen";
                return false;
            }
            e.position = {static_cast<float>(*x), static_cast<float>(*y)};
            events.push_back(e);
            return true;
        },
        error);
    if (!ok) return false;
    std::stable_sort(events.begin(), events.end(),
                     [](const PointerEvent& a, const PointerEvent& b) { return a.t < b.t; });
    out = std::move(events);
    return true;
}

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
            if (e.cmd.empty()) {
                why = "missing \"cmd\"";
                return false;
            }
            events.push_back(std::move(e));
            return true;
        },
        error);
    if (!ok) return false;
    std::stable_sort(events.begin(), events.end(),
                     [](const CommandEvent& a, const CommandEvent& b) { return a.t < b.t; });
    out = std::move(events);
    return true;
}

bool ReadInputScript(const std::string& path, std::vector<PointerEvent>& out, std::string& error) {
    std::string text;
    return ReadFile(path, text, error) && ParseInputScript(text, path, out, error);
}

bool ReadCommandScript(const std::string& path, std::vector<CommandEvent>& out,
                       std::string& error) {
    std::string text;
    return ReadFile(path, text, error) && ParseCommandScript(text, path, out, error);
}

Vec2 ScriptToScreen(Vec2 p) {
    const float sx = static_cast<float>(Screen::width()) / kScriptWidth;
    const float sy = static_cast<float>(Screen::height()) / kScriptHeight;
    return {p.x * sx, (kScriptHeight - p.y) * sy};
}

InputTimeline::InputTimeline(std::vector<PointerEvent> events) : _events(std::move(events)) {}

void InputTimeline::DeliverUntil(double unscaledTime) {
    for (; _next < _events.size() && _events[_next].t <= unscaledTime + kTimeSlack; ++_next) {
        const PointerEvent& e = _events[_next];
        const Vec2 p = ScriptToScreen(e.position);
        switch (e.kind) {
            case PointerEvent::Kind::Down:
                Input::PointerDown(p);
                break;
            case PointerEvent::Kind::Move:
                Input::PointerMove(p);
                break;
            case PointerEvent::Kind::Up:
                Input::PointerUp(p);
                break;
        }
    }
}

CommandTimeline::CommandTimeline(std::vector<CommandEvent> events) : _events(std::move(events)) {}

void CommandTimeline::DeliverUntil(double unscaledTime) {
    for (; _next < _events.size() && _events[_next].t <= unscaledTime + kTimeSlack; ++_next)
        Application::DeliverCommand(_events[_next].Text());
}

}  // namespace Engine
