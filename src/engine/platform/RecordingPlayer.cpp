/*
 * Feeds recorded input back through the engine's entry points, one frame per call.
 * DeliverNextFrame walks the event list with a cursor that only moves forward, passing events to
 * Deliver until a "dt" entry closes the frame. Values are read without checks here, relying on
 * RunRecording's reader having validated their types.
 */
#include "engine/platform/RecordingPlayer.h"

#include <string>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/ui/TextInput.h"

namespace Engine {

RecordingPlayer::RecordingPlayer(RunRecording::Recording recording)
    : _recording(std::move(recording)) {}

float RecordingPlayer::DeliverNextFrame(World& world) {
    auto& events = _recording.events;
    while (_next < events.size()) {
        const RunRecording::Event& event = events[_next++];
        // The "dt" is taken off the list too, so the next call starts with the following frame's
        // events: for pointer, back, dt 0.016 the first two are delivered and 0.016 is answered.
        if (event.kind == "dt") return event.value.get<float>();
        Deliver(event, world);
    }
    // Events after the last "dt" have been delivered by now. The reader accepts only lengths of 0
    // or more, so -1 can't be mistaken for one.
    return -1;
}

void RecordingPlayer::Deliver(const RunRecording::Event& event, World& world) {
    const nlohmann::json& v = event.value;
    if (event.kind == "pointer") {
        const Vec2 at{v["at"][0].get<float>(), v["at"][1].get<float>()};
        const std::string kind = v["pointer"].get<std::string>();
        if (kind == "down") {
            Input::PointerDown(at);
        } else if (kind == "move") {
            Input::PointerMove(at);
        } else {
            Input::PointerUp(at);
        }
    } else if (event.kind == "back") {
        Input::SetBackKey(v.get<bool>());
    } else if (event.kind == "text") {
        TextInput::TextEntered(v.get<std::string>());
    } else if (event.kind == "key") {
        TextInput::KeyPressed(v == "enter" ? TextInput::Key::Enter : TextInput::Key::Backspace);
    } else if (event.kind == "app") {
        if (v == "focus_lost" || v == "focus_gained") {
            world.SendApplicationFocus(v == "focus_gained");
        } else {
            world.SendApplicationPause(v == "background");
        }
    } else if (event.kind == "screen") {
        Screen::Set(v[0].get<int>(), v[1].get<int>(), v[2].get<float>());
    } else if (event.kind == "cmd") {
        Application::DeliverCommand(v.get<std::string>());
    }
}

}  // namespace Engine
