#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"

namespace Engine {

namespace {

Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width);
    const float y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// A stable sort by `less` that allocates nothing (std::stable_sort takes a buffer from the
// heap): the lists sorted every frame here hold a handful of canvases and layout groups.
template <class T, class Less>
void InsertionSort(std::vector<T>& items, Less less) {
    for (std::size_t i = 1; i < items.size(); ++i) {
        T item = items[i];
        std::size_t j = i;
        for (; j > 0 && less(item, items[j - 1]); --j)
            items[j] = items[j - 1];
        items[j] = item;
    }
}

bool Contains(const Rect& r, Vec2 p) {
    return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// What the canvas groups and masks on `o` do to its own graphics and everything below it.
void ApplyGroupsAndMasks(const GameObject& o, const UIFrame& frame, float& alpha, bool& blocks,
                         Rect& clip) {
    for (std::size_t i = 0; i < o.componentCount(); ++i) {
        Component* c = o.ComponentAt(i);
        if (!c || !c->Enabled()) continue;
        if (auto* group = ComponentCast<CanvasGroup>(c)) {
            alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
            blocks = (group->ignoreParentGroups() || blocks) && group->blocksRaycasts();
        } else if (ComponentCast<RectMask>(c)) {
            clip = Intersect(clip, frame.ScreenRect());
        }
    }
}

struct Walker {
    std::vector<UIDrawItem>& out;
    int canvasOrder;

    void Visit(const GameObject& o, const UIFrame& frame, float alpha, bool blocks, Rect clip,
               float rotation) {
        rotation += o.transform().localRotation();
        ApplyGroupsAndMasks(o, frame, alpha, blocks, clip);
        for (std::size_t i = 0; i < o.componentCount(); ++i) {
            auto* g = ComponentCast<const Graphic>(o.ComponentAt(i));
            if (!g || !g->Enabled()) continue;
            const Color c = g->color(), t = g->tint();
            UIDrawItem item;
            item.graphic = g;
            item.rect = frame.ScreenRect();
            item.color = {c.r * t.r, c.g * t.g, c.b * t.b, c.a * t.a * alpha};
            item.scale = {std::abs(frame.scale.x), std::abs(frame.scale.y)};
            item.rotation = rotation;
            item.clip = clip;
            item.canvasOrder = canvasOrder;
            item.blocksRaycasts = blocks && g->raycastTarget();
            out.push_back(item);
        }
        for (std::size_t i = 0; i < o.childCount(); ++i) {
            const GameObject* child = o.Child(i);
            if (!child->activeInHierarchy()) continue;
            Visit(*child, ChildFrame(frame, child->GetComponent<RectTransform>(), *child), alpha,
                  blocks, clip, rotation);
        }
    }
};

// The pointer's walk: the draw order backwards (children last to first, then the object's own
// graphics last to first), so the first graphic that takes the point is the topmost, and the walk
// ends there. Nothing is collected, and a subtree whose mask leaves the point out is skipped: its
// clip only narrows further down.
struct RaycastWalker {
    Vec2 point;

    const Graphic* Visit(const GameObject& o, const UIFrame& frame, bool blocks, Rect clip) {
        float alpha = 1;
        ApplyGroupsAndMasks(o, frame, alpha, blocks, clip);
        if (!Contains(clip, point)) return nullptr;
        for (std::size_t i = o.childCount(); i-- > 0;) {
            const GameObject* child = o.Child(i);
            if (!child->activeInHierarchy()) continue;
            const UIFrame childFrame =
                ChildFrame(frame, child->GetComponent<RectTransform>(), *child);
            if (const Graphic* hit = Visit(*child, childFrame, blocks, clip)) return hit;
        }
        if (!blocks) return nullptr;
        bool rectDone = false, inRect = false;
        for (std::size_t i = o.componentCount(); i-- > 0;) {
            auto* g = ComponentCast<const Graphic>(o.ComponentAt(i));
            if (!g || !g->Enabled() || !g->raycastTarget()) continue;
            if (!rectDone) {
                inRect = Contains(frame.ScreenRect(), point);
                rectDone = true;
            }
            if (inRect) return g;
        }
        return nullptr;
    }
};

}  // namespace

void UISystem::AddCanvas(Canvas* canvas) {
    _canvases.push_back(canvas);
}

void UISystem::RemoveCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

void UISystem::AddLayoutGroup(LayoutGroup* group) {
    _layoutGroups.push_back(group);
}

void UISystem::RemoveLayoutGroup(LayoutGroup* group) {
    std::erase(_layoutGroups, group);
}

void UISystem::AddEventSystem(EventSystem* system) {
    _eventSystems.push_back(system);
}

void UISystem::RemoveEventSystem(EventSystem* system) {
    std::erase(_eventSystems, system);
}

EventSystem* UISystem::currentEventSystem() const {
    return _eventSystems.empty() ? nullptr : _eventSystems.front();
}

void UISystem::RootCanvases(std::vector<Canvas*>& roots) const {
    // Stable order of roots: sorting order, then enable order (the list is in enable order).
    roots.clear();
    for (Canvas* c : _canvases) {
        if (c->IsRootCanvas()) roots.push_back(c);
    }
    InsertionSort(roots, [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder() < b->sortingOrder();
    });
}

void UISystem::CollectDrawItems(std::vector<UIDrawItem>& out) {
    out.clear();
    std::vector<Canvas*>& roots = _roots;
    RootCanvases(roots);
    const Rect screen{0, 0, float(Screen::width()), float(Screen::height())};
    for (Canvas* c : roots) {
        Walker walker{out, c->sortingOrder()};
        walker.Visit(c->gameObject(), c->RootFrame(), 1.0f, true, screen, 0.0f);
    }
}

const Graphic* UISystem::Raycast(Vec2 screen) {
    RootCanvases(_roots);
    const Rect whole{0, 0, float(Screen::width()), float(Screen::height())};
    RaycastWalker walker{screen};
    for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) {
        Canvas* c = *it;
        if (const Graphic* hit = walker.Visit(c->gameObject(), c->RootFrame(), true, whole))
            return hit;
    }
    return nullptr;
}

bool UISystem::IsPointerOverUI() {
    return Raycast(Input::mousePosition()) != nullptr;
}

void UISystem::Layout() {
    _layoutOrder.clear();
    for (LayoutGroup* g : _layoutGroups) {
        int depth = 0;
        for (const GameObject* o = g->gameObject().parent(); o; o = o->parent())
            ++depth;
        _layoutOrder.push_back({depth, g});
    }
    InsertionSort(_layoutOrder, [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [depth, group] : _layoutOrder)
        group->ApplyLayout();
}

void UISystem::OnLateUpdate(const Time& /*time*/) {
    Layout();
}

const std::vector<NavigationTarget>& UISystem::NavigationTargets() {
    const long frame = _world->time().frameCount;
    if (_navigationFrame == frame) return _navigation;
    _navigationFrame = frame;
    _navigation.clear();
    CollectDrawItems(_navigationItems);
    const std::vector<UIDrawItem>& items = _navigationItems;
    // The topmost item at `p` that takes the pointer, as Raycast finds it.
    const auto topAt = [&items](Vec2 p) -> const UIDrawItem* {
        for (auto it = items.rbegin(); it != items.rend(); ++it) {
            if (it->blocksRaycasts && Contains(it->rect, p) && Contains(it->clip, p)) return &*it;
        }
        return nullptr;
    };
    for (const UIDrawItem& item : items) {
        if (!item.blocksRaycasts) continue;
        auto* s =
            dynamic_cast<Selectable*>(FindUIHandler<PointerHandler>(&item.graphic->gameObject()));
        if (!s || s->navigation() != Selectable::Navigation::Automatic || !s->IsInteractable())
            continue;
        // One place per selectable: its target graphic's, else its first graphic's.
        auto known = std::find_if(_navigation.begin(), _navigation.end(),
                                  [s](const NavigationTarget& t) { return t.selectable == s; });
        if (known != _navigation.end()) {
            if (item.graphic == s->targetGraphic()) known->rect = item.rect;
            continue;
        }
        _navigation.push_back({s, item.rect});
    }
    // Only what a finger could press there: nothing else on top, and not masked away.
    std::erase_if(_navigation, [&](const NavigationTarget& t) {
        const UIDrawItem* top = topAt(t.center());
        return !top || FindUIHandler<PointerHandler>(&top->graphic->gameObject()) !=
                           static_cast<PointerHandler*>(t.selectable.Get());
    });
    // Reading order: rows from the top (a target whose centre lies within the first of a row's
    // height belongs to that row), left to right within a row.
    std::stable_sort(_navigation.begin(), _navigation.end(),
                     [](const NavigationTarget& a, const NavigationTarget& b) {
                         return a.center().y > b.center().y;
                     });
    for (auto row = _navigation.begin(); row != _navigation.end();) {
        const float bottom = row->center().y - row->rect.height * 0.5f;
        auto end = std::find_if(row, _navigation.end(), [bottom](const NavigationTarget& t) {
            return t.center().y < bottom;
        });
        std::stable_sort(row, end, [](const NavigationTarget& a, const NavigationTarget& b) {
            return a.center().x < b.center().x;
        });
        row = end;
    }
    return _navigation;
}

void UISystem::OnEndOfFrame() {
    // Typed text nobody was editing to receive.
    TextInput::DropPending();
    // What this frame destroys or changes is not a target next time.
    _navigationFrame = -1;
}

bool IsPointerOverUI() {
    World* world = World::Current();
    return world && world->System<UISystem>().IsPointerOverUI();
}

}  // namespace Engine
