#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"

namespace Engine {

class Canvas;
class EventSystem;
class Graphic;
class LayoutGroup;
class Selectable;

// The first active, enabled component implementing T, from `object` up through its parents:
// the handler a press on that object reaches.
template <class T>
T* FindUIHandler(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        for (std::size_t i = 0; i < o->componentCount(); ++i) {
            Component* c = o->ComponentAt(i);
            if (!c || !c->IsActiveAndEnabled()) continue;
            if (auto* t = ComponentCast<T>(c)) return t;
        }
    }
    return nullptr;
}

// A selectable the keyboard or a pad can give the focus to, and where it is on the screen.
struct NavigationTarget {
    Handle<Selectable> selectable;
    Rect rect;  // screen pixels of its target graphic (or of its first graphic)
    Vec2 center() const { return {rect.x + rect.width * 0.5f, rect.y + rect.height * 0.5f}; }
};

// One graphic as it is to be drawn, in screen pixels with the origin at the bottom-left.
struct UIDrawItem {
    const Graphic* graphic = nullptr;  // an Image or a Text (Graphic::kind())
    Rect rect;
    Color color;  // the graphic's colour times its tint times the canvas groups' alpha
    Vec2 scale;   // screen pixels per canvas unit here (a text's pixel size is fontSize * scale.y)
    float rotation = 0;   // degrees counter-clockwise: its object's, its own and its parents'
    Rect clip;            // drawing stays inside this (the screen, unless a RectMask is above)
    int canvasOrder = 0;  // the sorting order of its root canvas
    bool blocksRaycasts = false;  // a raycast target no canvas group lets the pointer through
};

// The UI of one world: its canvases in draw order, layout, and what is under the pointer.
class UISystem : public WorldSystem {
public:
    explicit UISystem(World& world) : _world(&world) {}

    // Every graphic of every active root canvas, back to front: canvases by sorting order then
    // by the order they were enabled, within a canvas parents before children and children in
    // sibling order. Inactive objects and disabled graphics are left out.
    void CollectDrawItems(std::vector<UIDrawItem>& out);
    // The enabled root canvases of active objects, back to front (the draw order).
    void RootCanvases(std::vector<Canvas*>& out) const;
    // The topmost graphic at `screen` that takes the pointer, or null.
    const Graphic* Raycast(Vec2 screen);
    // Whether the primary pointer is over UI that takes it (the battle then leaves it alone).
    bool IsPointerOverUI();

    // Positions the children of every enabled layout group, outer groups first.
    void Layout();

    // What the focus can move between: interactable selectables with Automatic navigation
    // whose centre the pointer could press (on screen, inside their masks, covered by nothing
    // that takes the pointer: a popup's backdrop hides the screen below it), in reading order,
    // top row first and left to right within a row. Worked out once per frame, when asked.
    const std::vector<NavigationTarget>& NavigationTargets();
    // There is something to move the focus between, so the arrow keys, the d-pad and the stick
    // move it and steer nothing (Input::movement() is quiet).
    bool TakesDirections() { return !NavigationTargets().empty(); }

    void AddCanvas(Canvas* canvas);
    void RemoveCanvas(Canvas* canvas);
    void AddLayoutGroup(LayoutGroup* group);
    void RemoveLayoutGroup(LayoutGroup* group);
    void AddEventSystem(EventSystem* system);
    void RemoveEventSystem(EventSystem* system);
    // The first enabled event system; only it routes the pointer.
    EventSystem* currentEventSystem() const;

    void OnLateUpdate(const Time& time) override;
    void OnEndOfFrame() override;

private:
    World* _world;
    std::vector<Canvas*> _canvases;  // enabled, in enable order
    std::vector<Canvas*> _roots;     // scratch for CollectDrawItems and Raycast
    std::vector<LayoutGroup*> _layoutGroups;
    std::vector<EventSystem*> _eventSystems;
    std::vector<std::pair<int, LayoutGroup*>> _layoutOrder;
    std::vector<NavigationTarget> _navigation;
    std::vector<UIDrawItem> _navigationItems;
    long _navigationFrame = -1;  // the frame _navigation was worked out in
};

// The current world's UISystem::IsPointerOverUI (false without a world).
bool IsPointerOverUI();

}  // namespace Engine
