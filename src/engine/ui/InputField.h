#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace Engine {

class Graphic;
class Text;
template <class T>
class FieldTable;

// A one-line text box. A tap selects it and starts editing; typed text (TextInput) goes in,
// Enter or selecting anything else ends the edit and sends onEndEdit with the text.
class InputField : public Selectable {
public:
    // Authored fields: the selectable's, "text", "characterLimit", "textComponent",
    // "placeholder" and "onEndEdit": handler calls made when an edit ends, before the listeners
    // added in code (they read the field's text).
    static void Fields(FieldTable<InputField>& f);

    const std::string& text() const { return _text; }
    void SetText(std::string text);  // notifies onValueChanged when it changes
    void SetTextWithoutNotify(std::string text);
    // In characters (UTF-8 code points); 0 is no limit.
    int characterLimit() const { return _characterLimit; }
    void SetCharacterLimit(int limit) { _characterLimit = limit; }

    UIEvent<const std::string&>& onValueChanged() { return _onValueChanged; }
    UIEvent<const std::string&>& onEndEdit() { return _onEndEdit; }
    const std::vector<PersistentCall>& persistentCalls() const override { return _persistentCalls; }

    bool isFocused() const { return _focused; }
    void ActivateInputField();
    void DeactivateInputField();  // ends an edit in progress (onEndEdit)

    // The Text that shows the value and the graphic shown while it is empty.
    Text* textComponent() const { return _textComponent.Get(); }
    void SetTextComponent(Text* text);
    Graphic* placeholder() const { return _placeholder.Get(); }
    void SetPlaceholder(Graphic* placeholder);

    void HandleTextInput(const TextInput::Event& e);

    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show();

    std::string _text;
    int _characterLimit = 0;
    bool _focused = false;
    UIEvent<const std::string&> _onValueChanged;
    UIEvent<const std::string&> _onEndEdit;
    std::vector<PersistentCall> _persistentCalls;
    Handle<Text> _textComponent;
    Handle<Graphic> _placeholder;
};

}  // namespace Engine
