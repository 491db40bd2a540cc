#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {
// Handlers stop taking events once their component is disabled or their object inactive.
template <class T>
T* Live(const Handle<T>& h) {
    T* t = h.Get();
    auto* c = dynamic_cast<Component*>(t);
    return c && c->IsActiveAndEnabled() ? t : nullptr;
}

Vec2 DirectionVector(Input::Direction d) {
    switch (d) {
        case Input::Direction::Left:
            return {-1, 0};
        case Input::Direction::Right:
            return {1, 0};
        case Input::Direction::Up:
            return {0, 1};
        case Input::Direction::Down:
            return {0, -1};
        case Input::Direction::None:
            break;
    }
    return {};
}

// The nearest target on the `d` side of `from`: distance along the direction, plus twice the
// distance across it, so the one straight ahead wins over a nearer one off to the side.
const NavigationTarget* Nearest(const std::vector<NavigationTarget>& targets,
                                const NavigationTarget& from, Input::Direction d) {
    const Vec2 dir = DirectionVector(d);
    const Vec2 origin = from.center();
    const NavigationTarget* best = nullptr;
    float bestScore = 0;
    for (const NavigationTarget& t : targets) {
        const Vec2 delta = t.center() - origin;
        const float along = delta.x * dir.x + delta.y * dir.y;
        if (along < 1) continue;  // beside or behind (and itself)
        const float across = std::fabs(delta.x * dir.y - delta.y * dir.x);
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = &t;
            bestScore = score;
        }
    }
    return best;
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
    _pointerDown = _dragging = _focusVisible = false;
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
    return hit ? FindUIHandler<PointerHandler>(&hit->gameObject()) : nullptr;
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

Selectable* EventSystem::focusFrameTarget() {
    Selectable* selected = Live(_selected);
    if (!_focusVisible || !selected) return nullptr;
    for (const NavigationTarget& t : world().System<UISystem>().NavigationTargets()) {
        if (t.selectable == selected) return selected;
    }
    return nullptr;
}

// The keys that move or use the focus this frame (while a field is edited, only Tab).
struct EventSystem::NavigationKeys {
    bool tab = false;
    Input::Direction direction = Input::Direction::None;
    bool submit = false;
    bool Any() const { return tab || direction != Input::Direction::None || submit; }
};

EventSystem::NavigationKeys EventSystem::ReadNavigationKeys(bool editing) {
    return {Input::GetKeyDown(Input::Key::Tab),
            editing ? Input::Direction::None : Input::GetNavigateDown(),
            !editing && Input::GetSubmitDown()};
}

void EventSystem::Navigate(UISystem& ui, const NavigationKeys& keys) {
    const auto [tab, direction, submit] = keys;
    if (!keys.Any()) return;
    const std::vector<NavigationTarget>& targets = ui.NavigationTargets();
    if (targets.empty()) return;
    const auto focus = [this](const NavigationTarget& t) {
        _focusVisible = true;
        SetSelectedGameObject(t.selectable.Get());
    };
    Selectable* selected = Live(_selected);
    const auto current =
        std::find_if(targets.begin(), targets.end(),
                     [selected](const NavigationTarget& t) { return t.selectable == selected; });
    if (!selected || current == targets.end()) {
        focus(targets.front());
        return;
    }
    if (tab) {
        const bool back =
            Input::GetKey(Input::Key::LeftShift) || Input::GetKey(Input::Key::RightShift);
        const std::size_t i = std::size_t(current - targets.begin());
        const std::size_t n = targets.size();
        focus(targets[back ? (i + n - 1) % n : (i + 1) % n]);
        return;
    }
    if (direction != Input::Direction::None) {
        if (const NavigationTarget* next = Nearest(targets, *current, direction)) focus(*next);
        return;
    }
    _focusVisible = true;
    selected->OnSubmit();
}

void EventSystem::Update() {
    UISystem& ui = world().System<UISystem>();
    if (ui.currentEventSystem() != this) return;
    // Whether a field was being edited as the frame began: the Enter that ends an edit is not
    // also a press of whatever gets the focus next.
    const NavigationKeys keys = ReadNavigationKeys(TextInput::IsWanted());
    const Vec2 position = Input::mousePosition();
    const bool press = Input::GetMouseButtonDown(0);
    const bool pointerActs =
        press || (_pointerDown && (position != _lastPosition || Input::GetMouseButtonUp(0) ||
                                   !Input::GetMouseButton(0)));
    // What was built or changed since the last layout is placed before the pointer or the keys
    // look at it; in a frame they do nothing the layout at the end of the frame is enough.
    if (pointerActs || keys.Any()) ui.Layout();
    if (press) Press(position);
    if (_pointerDown && position != _lastPosition) Move(position);
    if (_pointerDown && (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)))
        Release(position);

    TextInput::TakeEvents(_typed);
    auto* field = dynamic_cast<InputField*>(_selected.Get());
    for (const auto& typed : _typed) {
        if (field && field->isFocused()) field->HandleTextInput(typed);
    }
    if (field && !field->isFocused()) SetSelectedGameObject(nullptr);  // Enter ended the edit
    Navigate(ui, keys);
}

void EventSystem::Press(Vec2 position) {
    _pointerDown = true;
    _focusVisible = false;
    _dragging = false;
    _pressPosition = _lastPosition = position;
    const PointerEventData e = Event(position);
    const Graphic* hit = world().System<UISystem>().Raycast(position);
    const GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    PointerHandler* handler = FindUIHandler<PointerHandler>(hitObject);
    SetHover(handler, e);
    _press = handler;
    _drag = FindUIHandler<DragHandler>(hitObject);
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
