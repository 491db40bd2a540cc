/*
 * Resolves a press query to a screen point. FindPressPoint walks the root canvases from the top
 * one down and fills two lists in a single pass: objects whose button or toggle calls the wanted
 * handler, and UI objects matching by name or path. Names count only when no handler matched and
 * no argument was given. Without a UISystem there are no canvases, so the search ends with no
 * match.
 */
#include "engine/ui/UIFinder.h"

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace Engine {

namespace {

bool BoundTo(const PersistentCall& call, const PressQuery& q) {
    // The argument is compared in text form and rules a call out before its handler is looked at.
    if (q.arg && call.argument.ToString() != *q.arg) return false;
    if (call.HandlerName() == q.target) return true;
    // The class it actually reached, for calls authored against a base class's name.
    const Component* c = call.boundComponent();
    const ComponentType* type = c ? ComponentRegistry::Of(*c) : nullptr;
    return type && type->name + "." + call.method == q.target;
}

// A partial path must begin at a slash: "BtnYes" matches "Panel/BtnYes" but not "Panel/MyBtnYes",
// where the preceding character is "y".
bool NamedBy(const GameObject& o, const std::string& target) {
    if (o.name() == target) return true;
    const std::string path = ObjectPath(o);
    return path == target ||
           (path.size() > target.size() &&
            path.compare(path.size() - target.size(), target.size(), target) == 0 &&
            path[path.size() - target.size() - 1] == '/');
}

// The handler calls of the object's enabled button or toggle, if it has one.
const std::vector<PersistentCall>* CallsOf(const GameObject& o) {
    if (const auto* button = o.GetComponent<Button>(); button && button->IsActiveAndEnabled())
        return &button->persistentCalls();
    if (const auto* toggle = o.GetComponent<Toggle>(); toggle && toggle->IsActiveAndEnabled())
        return &toggle->persistentCalls();
    return nullptr;
}

void Walk(const GameObject& o, const PressQuery& q, std::vector<const GameObject*>& buttons,
          std::vector<const GameObject*>& named) {
    // An inactive object ends the walk for its whole subtree.
    if (!o.activeInHierarchy()) return;
    if (const auto* calls = CallsOf(o)) {
        for (const PersistentCall& call : *calls) {
            if (BoundTo(call, q)) {
                buttons.push_back(&o);
                // Stopping at the first match lists an object once even if several of its calls
                // fit, which keeps the query's index counting objects, not calls.
                break;
            }
        }
    }
    if (o.GetComponent<RectTransform>() && NamedBy(o, q.target)) named.push_back(&o);
    for (std::size_t i = 0; i < o.childCount(); ++i)
        Walk(*o.Child(i), q, buttons, named);
}

}  // namespace

std::optional<Vec2> FindPressPoint(World& world, const PressQuery& q, std::string& why) {
    std::vector<Canvas*> roots;
    if (UISystem* ui = world.FindSystem<UISystem>()) ui->RootCanvases(roots);
    std::vector<const GameObject*> buttons, named;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it)
        Walk((*it)->gameObject(), q, buttons, named);
    // An argument only picks among bound buttons.
    const std::vector<const GameObject*>& found = buttons.empty() && !q.arg ? named : buttons;
    if (found.empty()) {
        why = "no active button bound to it" + std::string(q.arg ? " with that argument" : "") +
              " and no active UI object of that name or path";
        return std::nullopt;
    }
    const int index = q.index.value_or(0);
    if (index < 0 || std::size_t(index) >= found.size()) {
        why = "index " + std::to_string(index) + ", but only " + std::to_string(found.size()) +
              " match";
        return std::nullopt;
    }
    // The centre of the rectangle: one at (100, 40) sized 200 by 60 gives (200, 70).
    const Rect r = UIFrameOf(*found[std::size_t(index)]).ScreenRect();
    return Vec2{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace Engine
