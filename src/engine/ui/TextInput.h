#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// Keyboard text for UI input fields. The window back end feeds typed text (UTF-8, as the
// platform composed it) and editing keys between frames; the event system hands them to the
// focused input field during the next frame, and what nobody took is dropped at its end.
class TextInput {
public:
    enum class Key { Backspace, Enter };
    struct Event {
        bool isKey = false;
        Key key = Key::Enter;
        std::string text;
    };

    // Back-end side.
    static void TextEntered(std::string_view utf8);
    static void KeyPressed(Key key);
    // True while an input field is being edited: the back end starts platform text input (and
    // a soft keyboard where there is one) and stops it when this turns false.
    static bool IsWanted();
    static void Reset();

    // UI side.
    static void SetWanted(bool wanted);
    static void TakeEvents(std::vector<Event>& out);  // moves the queue into `out`
    static void DropPending();
};

}  // namespace Engine
