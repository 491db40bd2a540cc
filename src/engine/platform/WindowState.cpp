/*
 * Moves a window's remembered geometry between a small JSON file, memory and the displays present
 * now. Load reads the text and hands it to Parse, which yields a complete state or nothing, so a
 * caller never sees half-read values. Save goes the other way, through a temporary file beside the
 * target. FitInside touches no file: it returns an adjusted copy, since the displays may differ
 * from those the state was saved on.
 */
#include "engine/platform/WindowState.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

// A whole number in [low, high] under `key`; `why` names the member otherwise.
bool ReadInt(const nlohmann::json& j, const char* key, int low, int high, int& out,
             std::string& why) {
    const auto it = j.find(key);
    // A missing key becomes an empty value, so absence, a wrong type and a number out of range
    // share one message.
    const auto value = it == j.end() ? std::nullopt : JsonNumber<int>(*it);
    if (!value || *value < low || *value > high) {
        why = std::string("\"") + key + "\" must be a whole number from " + std::to_string(low) +
              " to " + std::to_string(high);
        return false;
    }
    out = *value;
    return true;
}

}  // namespace

std::optional<WindowState> WindowState::Load(const std::string& path) {
    std::error_code ec;
    // With the error code passed, a failed check does not throw; it counts as no file, and nothing
    // is logged.
    if (!std::filesystem::exists(path, ec)) return std::nullopt;
    std::string why;
    const auto text = ReadFileText(path, &why);
    if (!text) {
        Log::Warning(path + ": cannot be read (" + why +
                     "); the window opens at its default place");
        return std::nullopt;
    }
    return Parse(*text, path);
}

std::optional<WindowState> WindowState::Parse(std::string_view text, const std::string& path) {
    std::string why;
    const auto json = ParseJson(text, path, &why);
    WindowState s;
    bool ok = json.has_value();
    if (ok && !json->is_object()) {
        why = path + ": expected a JSON object";
        ok = false;
    }
    if (ok) {
        // Positions may be negative (a display left of or above the first), sizes not.
        constexpr int kFar = 1 << 20;
        // The chain stops at the first bad member, so the warning names that one.
        ok = ReadInt(*json, "x", -kFar, kFar, s.bounds.x, why) &&
             ReadInt(*json, "y", -kFar, kFar, s.bounds.y, why) &&
             ReadInt(*json, "width", kMinimumSize, kMaximumSize, s.bounds.width, why) &&
             ReadInt(*json, "height", kMinimumSize, kMaximumSize, s.bounds.height, why);
        if (!ok) why = path + ": " + why;
    }
    if (ok) {
        const auto it = json->find("fullscreen");
        if (it == json->end() || !it->is_boolean()) {
            why = path + ": \"fullscreen\" must be true or false";
            ok = false;
        } else {
            s.fullscreen = it->get<bool>();
        }
    }
    if (!ok) {
        Log::Warning(why + "; the window opens at its default place");
        return std::nullopt;
    }
    return s;
}

bool WindowState::Save(const std::string& path) const {
    const nlohmann::json j = {{"x", bounds.x},
                              {"y", bounds.y},
                              {"width", bounds.width},
                              {"height", bounds.height},
                              {"fullscreen", fullscreen}};
    const std::string temporary = path + ".tmp";
    std::error_code ec;
    {
        // The inner block closes the stream before the rename, since some platforms refuse to
        // rename an open file.
        std::ofstream out(temporary, std::ios::trunc);
        out << j.dump() << '\n';
        // Buffered output may fail only when it is written out, so flush before testing the
        // stream.
        out.flush();
        if (!out) {
            Log::Error("The window's place could not be saved to " + temporary);
            std::filesystem::remove(temporary, ec);
            return false;
        }
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        Log::Error("The window's place could not be saved to " + path + ": " + ec.message());
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

WindowState WindowState::FitInside(const std::vector<DesktopRect>& displays,
                                   const WindowFrame& frame) const {
    if (displays.empty()) return *this;
    WindowState s = *this;
    DesktopRect& b = s.bounds;
    const int cx = b.x + b.width / 2, cy = b.y + b.height / 2;
    DesktopRect on = displays.front();
    for (const DesktopRect& d : displays) {
        // Right and bottom edges are excluded, so a centre on the border of two adjoining displays
        // belongs to one of them.
        if (cx >= d.x && cx < d.x + d.width && cy >= d.y && cy < d.y + d.height) {
            on = d;
            break;
        }
    }
    // The room for the client area once the decoration is around it.
    const int top = std::max(0, frame.top), left = std::max(0, frame.left);
    const int bottom = std::max(0, frame.bottom), right = std::max(0, frame.right);
    // At least 1 point of room keeps the clamps below valid even if the decoration is larger than
    // the display.
    const int roomW = std::max(1, on.width - left - right);
    const int roomH = std::max(1, on.height - top - bottom);
    // One factor for both sides keeps the shape: 540 by 960 in a room of 1920 by 900 gives 0.9375,
    // hence 506 by 900.
    const double shrink = std::min({1.0, double(roomW) / b.width, double(roomH) / b.height});
    if (shrink < 1) {
        b.width = std::clamp(int(std::floor(b.width * shrink)), 1, roomW);
        b.height = std::clamp(int(std::floor(b.height * shrink)), 1, roomH);
    }
    // The size is settled first: a width within roomW keeps the upper limit from falling below the
    // lower, which std::clamp requires.
    b.x = std::clamp(b.x, on.x + left, on.x + left + roomW - b.width);
    b.y = std::clamp(b.y, on.y + top, on.y + top + roomH - b.height);
    return s;
}

}  // namespace Engine
