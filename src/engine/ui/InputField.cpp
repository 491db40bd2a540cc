/*
 * Edits one line of UTF-8 text, from focus through typed events to the end-of-edit callbacks.
 * Changes to the text pass through SetTextWithoutNotify, which also updates the visible text and
 * placeholder. Typed events count only between ActivateInputField and DeactivateInputField, which
 * also switch text input on and off.
 */
#include "engine/ui/InputField.h"

#include "engine/ui/Graphic.h"

namespace Engine {

namespace {
bool IsContinuation(unsigned char c) {
    // UTF-8 continuation bytes have the form 10xxxxxx, so counting the other bytes counts
    // characters: C3 A9 is one.
    return (c & 0xC0) == 0x80;
}
std::size_t CodePoints(const std::string& s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        n += IsContinuation(c) ? 0 : 1;
    return n;
}
}  // namespace

void InputField::SetText(std::string text) {
    if (text == _text) return;
    SetTextWithoutNotify(std::move(text));
    _onValueChanged.Invoke(_text);
}

void InputField::SetTextWithoutNotify(std::string text) {
    _text = std::move(text);
    Show();
}

void InputField::SetTextComponent(Text* text) {
    _textComponent = text;
    Show();
}

void InputField::SetPlaceholder(Graphic* placeholder) {
    _placeholder = placeholder;
    Show();
}

void InputField::Show() {
    if (Text* t = _textComponent.Get()) t->SetText(_text);
    if (Graphic* p = _placeholder.Get()) p->SetEnabled(_text.empty());
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    _focused = true;
    TextInput::SetWanted(true);
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared before the callbacks, so a handler that deselects this field, or the deselection
    // following Enter, cannot send onEndEdit twice.
    _focused = false;
    TextInput::SetWanted(false);
    for (const PersistentCall& call : _persistentCalls)
        call.Invoke();
    _onEndEdit.Invoke(_text);
}

void InputField::OnEnable() {
    Selectable::OnEnable();
    Show();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::HandleTextInput(const TextInput::Event& e) {
    if (!_focused) return;
    if (e.isKey) {
        if (e.key == TextInput::Key::Enter) {
            DeactivateInputField();
        } else if (e.key == TextInput::Key::Backspace && !_text.empty()) {
            std::string t = _text;
            // Steps back to the last character's lead byte: for 61 C3 A9, end goes from 2 to 1 and
            // only 61 remains.
            std::size_t end = t.size() - 1;
            while (end > 0 && IsContinuation(static_cast<unsigned char>(t[end])))
                --end;
            t.erase(end);
            SetText(std::move(t));
        }
        return;
    }
    std::string added;
    // Line breaks would end a one-line field's edit; they are left out.
    for (char c : e.text) {
        if (c != '\n' && c != '\r') added += c;
    }
    if (_characterLimit > 0) {
        // The limit binds typing only, so SetText may already have exceeded it; the min then gives
        // room 0 instead of an unsigned wraparound.
        const std::size_t room =
            static_cast<std::size_t>(_characterLimit) -
            std::min<std::size_t>(CodePoints(_text), static_cast<std::size_t>(_characterLimit));
        std::size_t i = 0, taken = 0;
        while (i < added.size() &&
               (taken < room || IsContinuation(static_cast<unsigned char>(added[i])))) {
            if (!IsContinuation(static_cast<unsigned char>(added[i]))) ++taken;
            ++i;
        }
        // i stops at the first lead byte past the room: cut there.
        added.resize(i);
    }
    if (!added.empty()) SetText(_text + added);
}

}  // namespace Engine
