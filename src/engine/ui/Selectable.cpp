/*
 * Keeps the state of pointer-operated widgets and shows it on their graphics. Pointer events and
 * setters change a few flags and then call RefreshLook, which derives the whole look from them
 * anew, so the order of changes does not matter. Button and Toggle add what a click does, and both
 * check IsInteractable themselves at that moment.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace Engine {

void Selectable::SetInteractable(bool on) {
    if (_interactable == on) return;
    _interactable = on;
    // Forgets the press, so the widget does not look pressed if it is made interactable again
    // while still held.
    if (!on) _pointerDown = false;
    RefreshLook();
}

bool Selectable::IsInteractable() const {
    if (!_interactable || !IsActiveAndEnabled()) return false;
    // Climbs from the widget's own object to the top; one enabled group that forbids interaction
    // is enough. A group that ignores its parents still has its own say before it ends the climb.
    for (const GameObject* o = &gameObject(); o; o = o->parent()) {
        const auto* group = o->GetComponent<CanvasGroup>();
        if (!group || !group->Enabled()) continue;
        if (!group->interactable()) return false;
        if (group->ignoreParentGroups()) break;
    }
    return true;
}

Graphic* Selectable::targetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    // The old graphic goes back to white, or it would keep the tint of the last state.
    if (Graphic* old = targetGraphic(); old && old != graphic) old->SetTint({1, 1, 1, 1});
    _targetGraphic = graphic;
    RefreshLook();
}

void Selectable::SetColors(const ColorBlock& colors) {
    _colors = colors;
    RefreshLook();
}

void Selectable::SetTransition(Transition transition) {
    _transition = transition;
    RefreshLook();
}

void Selectable::SetSpriteState(const SpriteState& state) {
    _spriteState = state;
    RefreshLook();
}

void Selectable::RefreshLook() {
    Graphic* g = targetGraphic();
    if (!g) return;
    const bool disabled = !IsInteractable();
    // Disabled wins over pressed.
    const bool pressed = !disabled && IsPressed();
    if (_transition == Transition::SpriteSwap) {
        // Clears a colour left over from ColorTint, as the transition may just have been switched.
        g->SetTint({1, 1, 1, 1});
        if (auto* image = dynamic_cast<Image*>(g)) {
            image->SetOverrideSprite(disabled  ? _spriteState.disabledSprite
                                     : pressed ? _spriteState.pressedSprite
                                               : std::string());
        }
        return;
    }
    if (auto* image = dynamic_cast<Image*>(g)) image->SetOverrideSprite({});
    g->SetTint(disabled ? _colors.disabled : pressed ? _colors.pressed : _colors.normal);
}

void Selectable::OnEnable() {
    RefreshLook();
}

void Selectable::OnDisable() {
    // Both flags are cleared so that a press or hover does not carry over to the next time the
    // widget is enabled.
    _pointerDown = _pointerInside = false;
    RefreshLook();
}

void Selectable::OnPointerEnter(const PointerEventData&) {
    _pointerInside = true;
    RefreshLook();
}

void Selectable::OnPointerExit(const PointerEventData&) {
    // The press itself is kept, so returning while still held makes the widget look pressed again.
    _pointerInside = false;
    RefreshLook();
}

void Selectable::OnPointerDown(const PointerEventData&) {
    // A press on a widget that is not interactable is not recorded, even if it becomes
    // interactable before release.
    _pointerDown = IsInteractable();
    RefreshLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
    RefreshLook();
}

void Button::OnPointerClick(const PointerEventData&) {
    // Needed here because OnSubmit calls this method directly, without a pointer press before it.
    if (!IsInteractable()) return;
    for (const PersistentCall& call : _persistentCalls)
        call.Invoke();
    _onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    // Also stops a handler that sets the same value again from notifying in a loop.
    if (_isOn == on) return;
    // The value and the checkmark change before any handler runs, so handlers read the new state.
    SetIsOnWithoutNotify(on);
    for (const PersistentCall& call : _persistentCalls)
        call.Invoke();
    _onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    _isOn = on;
    ShowCheckmark();
}

Graphic* Toggle::graphic() const {
    return _graphic.Get();
}

void Toggle::SetGraphic(Graphic* checkmark) {
    _graphic = checkmark;
    ShowCheckmark();
}

void Toggle::ShowCheckmark() {
    if (Graphic* g = _graphic.Get()) {
        Color t = g->tint();
        // Only alpha changes, so the checkmark keeps its tint colour and its object stays active.
        t.a = _isOn ? 1.0f : 0.0f;
        g->SetTint(t);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheckmark();
}

void Toggle::OnPointerClick(const PointerEventData&) {
    // Goes through SetIsOn, so a click notifies just as a change from code does.
    if (IsInteractable()) SetIsOn(!_isOn);
}

}  // namespace Engine
