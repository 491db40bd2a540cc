#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace Engine {

class UISystem;

// Routes the primary pointer to the UI each frame (in its Update): the topmost graphic under the
// pointer that takes it (by canvas order, then hierarchy order, honouring canvas groups) picks
// the handlers, found from that graphic up through its parents. A press goes to the pointer
// handler, a drag past the threshold to the drag handler (and the press is then no click), a
// release over the handler it was pressed on is a click. Typed text goes to the selected input
// field. Only the first enabled event system of a world routes; a scene carries one.
//
// The keyboard and pads move the focus (the selected object) between the world's navigation
// targets (UISystem::NavigationTargets): Tab and Shift+Tab to the next and previous in reading
// order, round and round; the arrow keys, the d-pad and the stick to the nearest one that way.
// Enter, Space or A submit the focused one. With nothing focused, or the focus on something a
// popup now covers, the first of these keys focuses the first target. While an input field is
// edited only Tab moves on (the other keys are its text). The focus shows a frame
// (focusFrameTarget) from the moment the keys move it until the pointer presses.
class EventSystem : public Component {
public:
    static EventSystem* current();

    // Whether the pointer is over UI that takes it.
    bool IsPointerOverGameObject() const;

    Selectable* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(Selectable* selectable);
    // The focused selectable when its focus frame is to be drawn (it is a navigation target),
    // or null.
    Selectable* focusFrameTarget();

    // Screen pixels the pointer must move, held, before it drags.
    float pixelDragThreshold() const { return _dragThreshold; }
    void SetPixelDragThreshold(float pixels) { _dragThreshold = pixels; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void Press(Vec2 position);
    void Move(Vec2 position);
    void Release(Vec2 position);
    void SetHover(PointerHandler* handler, const PointerEventData& e);
    PointerHandler* HandlerUnder(Vec2 position) const;
    PointerEventData Event(Vec2 position);
    struct NavigationKeys;
    static NavigationKeys ReadNavigationKeys(bool editing);
    void Navigate(UISystem& ui, const NavigationKeys& keys);

    Handle<PointerHandler> _press;
    Handle<DragHandler> _drag;
    Handle<PointerHandler> _hover;
    Handle<Selectable> _selected;
    Vec2 _pressPosition;
    Vec2 _lastPosition;
    float _dragThreshold = 10;
    bool _pointerDown = false;
    bool _dragging = false;
    bool _focusVisible = false;
    std::vector<TextInput::Event> _typed;
};

}  // namespace Engine
