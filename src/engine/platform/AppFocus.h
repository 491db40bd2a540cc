#pragma once

#include <optional>
#include <string_view>

namespace Engine {

class World;

// What the device says about the application: it went to the background or came back, lost or
// regained the focus, or is to quit.
enum class AppEvent { Background, Foreground, FocusLost, FocusGained, Quit };

// "background", "foreground", "focus_lost", "focus_gained", "quit".
const char* AppEventName(AppEvent event);
std::optional<AppEvent> ParseAppEvent(std::string_view name);

// Whether the application is in front and focused, and what the world is told when that
// changes. The window and the headless input script both go through here, so the game sees the
// same calls either way: on losing the front, everything held is let go (pointer, keys, pad
// buttons and sticks: Input::ReleaseAll), then OnApplicationFocus(false),
// OnApplicationPause(true) and the sound device held; on coming back, the sound device,
// OnApplicationPause(false), OnApplicationFocus(true).
class AppFocus {
public:
    bool focused() const { return _focused; }
    bool background() const { return _background; }
    // No frames run while paused: a device does not run a game that is not in front.
    bool paused() const { return !_focused || _background; }

    void Set(World& world, bool focused, bool background);
    // Background, foreground and the focus events change the state; Quit asks the main loop to
    // stop after the current frame (Application::Quit).
    void Deliver(World& world, AppEvent event);

private:
    bool _focused = true;
    bool _background = false;
};

}  // namespace Engine
