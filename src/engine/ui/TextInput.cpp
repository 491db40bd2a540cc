/*
 * Queues typed text and editing keys in one process-wide state, created on first use, until the UI
 * takes or drops them. Input is also noted in the run recording while one is active.
 */
#include "engine/ui/TextInput.h"

#include <utility>

#include "engine/platform/RunRecording.h"

namespace Engine {

namespace {
struct TextInputState {
    std::vector<TextInput::Event> queue;
    bool wanted = false;
};
TextInputState& S() {
    static TextInputState state;
    return state;
}
}  // namespace

void TextInput::TextEntered(std::string_view utf8) {
    if (RunRecording::IsRecording() && !utf8.empty()) RunRecording::Note("text", std::string(utf8));
    if (!utf8.empty()) S().queue.push_back({false, Key::Enter, std::string(utf8)});
}

void TextInput::KeyPressed(Key key) {
    if (RunRecording::IsRecording())
        RunRecording::Note("key", key == Key::Enter ? "enter" : "backspace");
    S().queue.push_back({true, key, {}});
}

bool TextInput::IsWanted() {
    return S().wanted;
}

void TextInput::Reset() {
    S() = TextInputState{};
}

void TextInput::SetWanted(bool wanted) {
    S().wanted = wanted;
}

void TextInput::TakeEvents(std::vector<Event>& out) {
    // Clearing first matters: the swap hands this emptied vector to the queue, so old events
    // cannot return and both buffers are reused.
    out.clear();
    std::swap(out, S().queue);
}

void TextInput::DropPending() {
    S().queue.clear();
}

}  // namespace Engine
