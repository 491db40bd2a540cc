/*
 * Maps application events to their names and back, and folds focus and background into one paused
 * state whose flips reach the world, held input and the sound device.
 */
#include "engine/platform/AppFocus.h"

#include <array>
#include <cstddef>

#include "engine/audio/AudioBackend.h"
#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

namespace Engine {

namespace {
// Indexed by the numeric value of AppEvent, in both directions, so the order must match the
// enum's.
constexpr std::array<const char*, 5> kNames = {"background", "foreground", "focus_lost",
                                               "focus_gained", "quit"};
}

const char* AppEventName(AppEvent event) {
    return kNames[static_cast<std::size_t>(event)];
}

std::optional<AppEvent> ParseAppEvent(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<AppEvent>(i);
    }
    return std::nullopt;
}

void AppFocus::Set(World& world, bool focused, bool background) {
    const bool wasPaused = paused();
    _focused = focused;
    _background = background;
    // Only a flip of the combined state is passed on. Background, then FocusLost, sends one pause;
    // Foreground alone then sends nothing, because the focus is still missing, and FocusGained
    // ends the pause.
    if (paused() == wasPaused) return;
    if (paused()) {
        // A drag, a held key or pad button must not stay down while we are away.
        Input::ReleaseAll();
        world.SendApplicationFocus(false);
        world.SendApplicationPause(true);
        Audio::Backend().SetDevicePaused(true);
    } else {
        Audio::Backend().SetDevicePaused(false);
        world.SendApplicationPause(false);
        world.SendApplicationFocus(true);
    }
}

void AppFocus::Deliver(World& world, AppEvent event) {
    switch (event) {
        case AppEvent::Background:
            // Each of these four events changes one flag and hands the other back as it was.
            Set(world, _focused, true);
            break;
        case AppEvent::Foreground:
            Set(world, _focused, false);
            break;
        case AppEvent::FocusLost:
            Set(world, false, _background);
            break;
        case AppEvent::FocusGained:
            Set(world, true, _background);
            break;
        case AppEvent::Quit:
            Application::Quit();
            break;
    }
}

}  // namespace Engine
