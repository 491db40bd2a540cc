#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/PersistentCall.h"
#include "engine/ui/UIEvent.h"

namespace Engine {

class Graphic;
template <class T>
class FieldTable;

struct PointerEventData {
    Vec2 position;       // screen pixels, origin bottom-left
    Vec2 pressPosition;  // where the pointer went down
    Vec2 delta;          // moved since the previous event
};

// What the event system sends to the first component, from the graphic under the pointer up
// through its parents, that implements these.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& /*e*/) {}
    virtual void OnPointerExit(const PointerEventData& /*e*/) {}
    virtual void OnPointerDown(const PointerEventData& /*e*/) {}
    virtual void OnPointerUp(const PointerEventData& /*e*/) {}
    // Released over the same handler it was pressed on, without a drag in between.
    virtual void OnPointerClick(const PointerEventData& /*e*/) {}
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& /*e*/) {}
    virtual void OnDrag(const PointerEventData& /*e*/) {}
    virtual void OnEndDrag(const PointerEventData& /*e*/) {}
};

// Base of the widgets the pointer operates. Interactable needs its own flag and every canvas
// group above to allow it. The look acts on the target graphic (the Graphic on the same object
// unless set) in three states: normal, pressed while held down with the pointer over it, and
// disabled. ColorTint tints it; SpriteSwap shows another sprite on a target image instead
// (none given: the image's own).
//
// The keyboard and a pad reach it too: with navigation Automatic (the default) Tab and the
// arrows can give it the focus, and Enter, Space or A then submit it, which does what a click
// does. None leaves it to the pointer (the battle HUD's buttons, so the arrows steer the ship).
class Selectable : public Component, public PointerHandler {
public:
    enum class Transition { ColorTint, SpriteSwap };
    enum class Navigation { Automatic, None };
    struct ColorBlock {
        Color normal{1, 1, 1, 1};
        Color pressed{0.784f, 0.784f, 0.784f, 1};
        Color disabled{0.784f, 0.784f, 0.784f, 0.502f};
        static void Fields(FieldTable<ColorBlock>& f);
    };
    struct SpriteState {
        std::string pressedSprite;
        std::string disabledSprite;
        static void Fields(FieldTable<SpriteState>& f);
    };
    // Authored fields: "interactable", "targetGraphic" (child path), "transition", "colors",
    // "spriteState", "navigation".
    static void Fields(FieldTable<Selectable>& f);

    bool interactable() const { return _interactable; }
    void SetInteractable(bool on);
    bool IsInteractable() const;

    Graphic* targetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);
    const ColorBlock& colors() const { return _colors; }
    void SetColors(const ColorBlock& colors);
    Transition transition() const { return _transition; }
    void SetTransition(Transition transition);
    const SpriteState& spriteState() const { return _spriteState; }
    void SetSpriteState(const SpriteState& state);

    bool IsPressed() const { return _pointerDown && _pointerInside; }
    void RefreshLook();

    // Focus from the event system (input fields edit while selected).
    virtual void OnSelect() {}
    virtual void OnDeselect() {}
    Navigation navigation() const { return _navigation; }
    void SetNavigation(Navigation navigation) { _navigation = navigation; }
    // Enter, Space or a pad's A while it has the focus: a click.
    virtual void OnSubmit() { OnPointerClick({}); }

    void OnEnable() override;
    void OnDisable() override;
    void OnPointerEnter(const PointerEventData& e) override;
    void OnPointerExit(const PointerEventData& e) override;
    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e) override;

private:
    Handle<Graphic> _targetGraphic;
    ColorBlock _colors;
    SpriteState _spriteState;
    Transition _transition = Transition::ColorTint;
    Navigation _navigation = Navigation::Automatic;
    bool _interactable = true;
    bool _pointerDown = false;
    bool _pointerInside = false;
};

class Button : public Selectable {
public:
    // Authored fields: the selectable's, and "onClick": the handler calls content binds it to
    // (see PersistentCall.h), made before the listeners added in code.
    static void Fields(FieldTable<Button>& f);

    UIEvent<>& onClick() { return _onClick; }
    const std::vector<PersistentCall>& persistentCalls() const { return _persistentCalls; }
    void OnPointerClick(const PointerEventData& e) override;

private:
    UIEvent<> _onClick;
    std::vector<PersistentCall> _persistentCalls;
};

// A switch; its checkmark graphic shows while on.
class Toggle : public Selectable {
public:
    // Authored fields: the selectable's, "isOn" (set without notifying), "graphic" and
    // "onValueChanged": handler calls made when the value changes (the handler reads the
    // toggle; it takes no argument), before the listeners added in code.
    static void Fields(FieldTable<Toggle>& f);

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);  // notifies when the value changes
    void SetIsOnWithoutNotify(bool on);
    UIEvent<bool>& onValueChanged() { return _onValueChanged; }
    const std::vector<PersistentCall>& persistentCalls() const { return _persistentCalls; }

    Graphic* graphic() const;
    void SetGraphic(Graphic* checkmark);

    void OnEnable() override;
    void OnPointerClick(const PointerEventData& e) override;

private:
    void ShowCheckmark();

    UIEvent<bool> _onValueChanged;
    std::vector<PersistentCall> _persistentCalls;
    Handle<Graphic> _graphic;
    bool _isOn = false;
};

}  // namespace Engine
