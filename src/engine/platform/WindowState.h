#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// A rectangle of the desktop in points, from its top-left, y down (as SDL places windows).
struct DesktopRect {
    int x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const DesktopRect&) const = default;
};

// The decoration the window system puts around a window's client area, in points.
struct WindowFrame {
    int top = 0, left = 0, bottom = 0, right = 0;
};

// The window as the player left it, kept in the data folder between runs as a small JSON file:
//   {"x": 120, "y": 80, "width": 540, "height": 960, "fullscreen": false}
// The geometry is the windowed one (what leaving full screen goes back to), the client area's.
struct WindowState {
    DesktopRect bounds;
    bool fullscreen = false;

    // None when there is no file; a damaged one (malformed JSON, a member missing, of the wrong
    // type or out of range) is none too, with a warning naming the file and what was wrong.
    static std::optional<WindowState> Load(const std::string& path);
    // The file's text read as Load reads it; `path` names it in the warning.
    static std::optional<WindowState> Parse(std::string_view text, const std::string& path);
    // Written whole or not at all (a temporary file renamed over it); false, logged, on failure.
    bool Save(const std::string& path) const;

    // Brought onto one of `displays` (their usable areas): the one holding the window's centre,
    // else the first (the display it was on is gone). Too large for it, it shrinks, keeping its
    // shape, to fit; then it moves wholly inside, its decoration (when the window system tells
    // it) included.
    WindowState FitInside(const std::vector<DesktopRect>& displays,
                          const WindowFrame& frame = {}) const;

    static constexpr int kMinimumSize = 64;     // points: smaller is a damaged file
    static constexpr int kMaximumSize = 32768;  // beyond any display
};

}  // namespace Engine
