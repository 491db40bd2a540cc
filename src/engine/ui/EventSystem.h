#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace Engine {

// Routes the primary pointer to the UI each frame (in its Update): the topmost graphic under the
// pointer that takes it (by canvas order, then hierarchy order, honouring canvas groups) picks
// the handlers, found from that graphic up through its parents. A press goes to the pointer
// handler, a drag past the threshold to the drag handler (and the press is then no click), a
// release over the handler it was pressed on is a click. Typed text goes to the selected input
// field. Only the first enabled event system of a world routes; a scene carries one.
class EventSystem : public Component {
public:
    static EventSystem* current();

    // Whether the pointer is over UI that takes it.
    bool IsPointerOverGameObject() const;

    Selectable* currentSelectedGameObject() const { return _selected.Get(); }
    void SetSelectedGameObject(Selectable* selectable);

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

    Handle<PointerHandler> _press;
    Handle<DragHandler> _drag;
    Handle<PointerHandler> _hover;
    Handle<Selectable> _selected;
    Vec2 _pressPosition;
    Vec2 _lastPosition;
    float _dragThreshold = 10;
    bool _pointerDown = false;
    bool _dragging = false;
    std::vector<TextInput::Event> _typed;
};

}  // namespace Engine
