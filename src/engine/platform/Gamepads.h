#pragma once

#include <array>
#include <string>

#include "engine/platform/Input.h"

union SDL_Event;

namespace Engine {

// The window's gamepads, through SDL's game-controller support: SDL knows a pad by its mapping
// (SDL's built-in database, which Debian's SDL library carries, plus SDL_GAMECONTROLLERCONFIG or
// SDL_GAMECONTROLLERCONFIG_FILE when set, plus a "gamecontrollerdb.txt" in the data folder when
// there is one). Pads plugged in or pulled out at any time take or free one of Input's
// kMaxPads places; their buttons and left stick go to Input as they change.
class Gamepads {
public:
    // Starts SDL's game-controller subsystem; pads already plugged in arrive as events.
    explicit Gamepads(const std::string& dataDir);
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // True when the event was a pad's (and is handled).
    bool HandleEvent(const SDL_Event& event);
    int connected() const;

private:
    void Add(int deviceIndex);
    void Remove(int instanceId);
    int PadOf(int instanceId) const;  // -1 when not one of ours

    bool _started = false;
    std::array<int, Input::kMaxPads> _instances;  // SDL instance ids; -1 for a free place
};

}  // namespace Engine
