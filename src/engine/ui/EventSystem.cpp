#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
// The first active, enabled component implementing T, from `object` up through its parents.
template <class T>
T* FindHandler(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (auto* t = dynamic_cast<T*>(c)) return t;
        }
    }
    return nullptr;
}

// Handlers stop taking events once their component is disabled or their object inactive.
template <class T>
T* Live(const Handle<T>& h) {
    T* t = h.Get();
    auto* c = dynamic_cast<Component*>(t);
    return c && c->IsActiveAndEnabled() ? t : nullptr;
}
}  // namespace

EventSystem* EventSystem::current() {
    World* world = World::Current();
    UISystem* ui = world ? world->FindSystem<UISystem>() : nullptr;
    return ui ? ui->currentEventSystem() : nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return world().System<UISystem>().IsPointerOverUI();
}

void EventSystem::OnEnable() {
    world().System<UISystem>().AddEventSystem(this);
}

void EventSystem::OnDisable() {
    if (auto* ui = world().FindSystem<UISystem>()) ui->RemoveEventSystem(this);
    SetSelectedGameObject(nullptr);
    _press.Reset();
    _drag.Reset();
    _hover.Reset();
    _pointerDown = _dragging = false;
}

void EventSystem::SetSelectedGameObject(Selectable* selectable) {
    Selectable* old = _selected.Get();
    if (old == selectable) return;
    _selected = selectable;
    if (old) old->OnDeselect();
    if (selectable) selectable->OnSelect();
}

PointerHandler* EventSystem::HandlerUnder(Vec2 position) const {
    const Graphic* hit = world().System<UISystem>().Raycast(position);
    return hit ? FindHandler<PointerHandler>(&hit->gameObject()) : nullptr;
}

PointerEventData EventSystem::Event(Vec2 position) {
    PointerEventData e{position, _pressPosition, position - _lastPosition};
    _lastPosition = position;
    return e;
}

void EventSystem::SetHover(PointerHandler* handler, const PointerEventData& e) {
    PointerHandler* old = Live(_hover);
    if (old == handler) return;
    _hover = handler;
    if (old) old->OnPointerExit(e);
    if (handler) handler->OnPointerEnter(e);
}

void EventSystem::Update() {
    UISystem& ui = world().System<UISystem>();
    if (ui.currentEventSystem() != this) return;
    ui.Layout();
    const Vec2 position = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) Press(position);
    if (_pointerDown && position != _lastPosition) Move(position);
    if (_pointerDown && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)))
        Release(position);

    TextInput::TakeEvents(_typed);
    auto* field = dynamic_cast<InputField*>(_selected.Get());
    for (const auto& typed : _typed) {
        if (field && field->isFocused()) field->HandleTextInput(typed);
    }
    if (field && !field->isFocused()) SetSelectedGameObject(nullptr);  // Enter ended the edit
}

void EventSystem::Press(Vec2 position) {
    _pointerDown = true;
    _dragging = false;
    _pressPosition = _lastPosition = position;
    const PointerEventData e = Event(position);
    const Graphic* hit = world().System<UISystem>().Raycast(position);
    const GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    PointerHandler* handler = FindHandler<PointerHandler>(hitObject);
    SetHover(handler, e);
    _press = handler;
    _drag = FindHandler<DragHandler>(hitObject);
    // Pressing anything else ends an edit in progress; pressing an input field starts one.
    auto* selectable = dynamic_cast<Selectable*>(handler);
    SetSelectedGameObject(selectable && selectable->IsInteractable() ? selectable : nullptr);
    if (handler) handler->OnPointerDown(e);
}

void EventSystem::Move(Vec2 position) {
    const PointerEventData e = Event(position);
    DragHandler* drag = Live(_drag);
    if (drag && !_dragging &&
        (position - _pressPosition).SqrLength() >= _dragThreshold * _dragThreshold) {
        _dragging = true;
        // The press turns into a drag: whatever was pressed is released without a click.
        if (PointerHandler* press = Live(_press);
            press && dynamic_cast<void*>(press) != dynamic_cast<void*>(drag)) {
            press->OnPointerUp(e);
        }
        _press.Reset();
        drag->OnBeginDrag(e);
    }
    if (_dragging && drag) drag->OnDrag(e);
    SetHover(HandlerUnder(position), e);
}

void EventSystem::Release(Vec2 position) {
    const PointerEventData e{position, _pressPosition, position - _lastPosition};
    _pointerDown = false;
    PointerHandler* under = HandlerUnder(position);
    if (PointerHandler* press = Live(_press)) {
        press->OnPointerUp(e);
        if (press == under) press->OnPointerClick(e);
    }
    if (DragHandler* drag = Live(_drag); drag && _dragging) drag->OnEndDrag(e);
    _dragging = false;
    _press.Reset();
    _drag.Reset();
    SetHover(nullptr, e);  // a touch that lifts hovers over nothing
}

}  // namespace Engine
