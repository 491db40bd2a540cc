/*
 * Passes SDL game-controller events on to Input, giving each open pad a numbered place in a fixed
 * table. HandleEvent is the way in: a device-added event carries a device index, which Add turns
 * into a lasting instance id, while removal, button and axis events carry that id and PadOf finds
 * its place. Add opens a controller, and either Remove or the destructor closes it.
 */
#include "engine/platform/Gamepads.h"

#include <SDL.h>

#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Buttons without a counterpart in Input, such as the guide button and the stick clicks, give
// nullopt; HandleEvent still reports their events as handled.
std::optional<Input::PadButton> ButtonOf(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A:
            return Input::PadButton::A;
        case SDL_CONTROLLER_BUTTON_B:
            return Input::PadButton::B;
        case SDL_CONTROLLER_BUTTON_X:
            return Input::PadButton::X;
        case SDL_CONTROLLER_BUTTON_Y:
            return Input::PadButton::Y;
        case SDL_CONTROLLER_BUTTON_BACK:
            return Input::PadButton::Back;
        case SDL_CONTROLLER_BUTTON_START:
            return Input::PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            return Input::PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            return Input::PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return Input::PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return Input::PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return Input::PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return Input::PadButton::DpadRight;
        default:
            return std::nullopt;
    }
}

// Only the left stick is mapped; the right stick and the triggers give nullopt.
std::optional<Input::PadAxis> AxisOf(Uint8 axis) {
    switch (axis) {
        case SDL_CONTROLLER_AXIS_LEFTX:
            return Input::PadAxis::LeftX;
        case SDL_CONTROLLER_AXIS_LEFTY:
            return Input::PadAxis::LeftY;
        default:
            return std::nullopt;
    }
}

}  // namespace

Gamepads::Gamepads(const std::string& dataDir) {
    // Done before anything can fail, so that connected() and PadOf work without the subsystem.
    // Zero would not do as the free mark, since it is a valid instance id.
    _instances.fill(-1);
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        Log::Warning(std::string("Gamepads are not available: ") + SDL_GetError());
        return;
    }
    _started = true;
    // A player's own mappings, for a pad SDL does not know.
    const std::string mappings = dataDir + "/gamecontrollerdb.txt";
    // With an error code, exists() does not throw; a path that cannot be checked counts as having
    // no file.
    std::error_code ec;
    if (std::filesystem::exists(mappings, ec)) {
        const int added = SDL_GameControllerAddMappingsFromFile(mappings.c_str());
        if (added < 0) {
            Log::Warning(mappings + ": not a game-controller mapping file (" + SDL_GetError() +
                         ")");
        } else {
            Log::Info(mappings + ": " + std::to_string(added) + " gamepad mappings added");
        }
    }
}

Gamepads::~Gamepads() {
    // SDL counts subsystem starts, so only a start that succeeded may be matched by a quit.
    if (!_started) return;
    for (int& id : _instances) {
        if (id < 0) continue;
        // Controllers are closed while the subsystem is still running, hence before the quit
        // below.
        if (SDL_GameController* c = SDL_GameControllerFromInstanceID(id))
            SDL_GameControllerClose(c);
        id = -1;
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

int Gamepads::connected() const {
    int n = 0;
    for (int id : _instances)
        n += id >= 0 ? 1 : 0;
    return n;
}

// Returns the first match, so PadOf(-1) gives the lowest free place: with pads in 0 and 1, pulling
// out 0 lets the next pad take 0 again.
int Gamepads::PadOf(int instanceId) const {
    for (int pad = 0; pad < Input::kMaxPads; ++pad) {
        if (_instances[std::size_t(pad)] == instanceId) return pad;
    }
    return -1;
}

void Gamepads::Add(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // A device index shifts as devices come and go; the instance id stays with the pad until it is
    // unplugged, so that is what the table keeps.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A second added event for an open pad must not take a second place.
    if (id < 0 || PadOf(id) >= 0) return;  // already ours
    const int pad = PadOf(-1);
    if (pad < 0) {
        Log::Info("A gamepad was plugged in, but " + std::to_string(Input::kMaxPads) +
                  " are in use already");
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning(std::string("A gamepad could not be opened: ") + SDL_GetError());
        return;
    }
    // The place is taken before Input hears of the pad, and only once the controller is open, so a
    // failed open leaves the place free.
    _instances[std::size_t(pad)] = id;
    Input::PadConnected(pad);
    const char* name = SDL_GameControllerName(c);
    Log::Info(std::string("Gamepad ") + std::to_string(pad) +
              " connected: " + (name ? name : "unnamed"));
}

void Gamepads::Remove(int instanceId) {
    const int pad = PadOf(instanceId);
    // A pad that Add turned away has no place, so its removal ends here without a word to Input.
    if (pad < 0) return;
    if (SDL_GameController* c = SDL_GameControllerFromInstanceID(instanceId))
        SDL_GameControllerClose(c);
    _instances[std::size_t(pad)] = -1;
    Input::PadDisconnected(pad);
    Log::Info("Gamepad " + std::to_string(pad) + " disconnected");
}

bool Gamepads::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            if (_started) Add(e.cdevice.which);  // a device index
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            Remove(e.cdevice.which);  // an instance id
            return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (const auto button = ButtonOf(e.cbutton.button)) {
                Input::SetPadButton(PadOf(e.cbutton.which), *button,
                                    e.type == SDL_CONTROLLERBUTTONDOWN);
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (const auto axis = AxisOf(e.caxis.axis)) {
                // -32768..32767: both ends reach 1.
                const float v = float(e.caxis.value) / (e.caxis.value < 0 ? 32768.0f : 32767.0f);
                // The sign is SDL's own: a positive left Y means the stick is pulled down.
                Input::SetPadAxis(PadOf(e.caxis.which), *axis, v);
            }
            return true;
        default:
            return false;
    }
}

}  // namespace Engine
