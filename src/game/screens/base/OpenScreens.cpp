/*
 * Keeps the list of open screens in one function-local state that all calls share. Opened and
 * Closed edit the list and write the trace, while Names sorts a view of it on request and leaves
 * the list itself in opening order.
 */
#include "game/screens/base/OpenScreens.h"

#include <algorithm>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Trace.h"
#include "engine/ui/Canvas.h"

namespace App {

namespace {

struct Entry {
    // A handle, so an entry whose screen has been destroyed can be recognised and dropped.
    Engine::Handle<Engine::Component> screen;
    std::string name;
    // Grows with every opening and decides between screens of equal canvas order.
    long serial;
};

struct State {
    std::vector<Entry> open;
    long serial = 0;
};
State& S() {
    static State state;
    return state;
}

// The sorting order of the root canvas the screen draws in (0 outside any canvas).
int CanvasOrder(const Engine::Component& screen) {
    int order = 0;
    for (const Engine::GameObject* o = &screen.gameObject(); o; o = o->parent()) {
        // Overwritten at each canvas on the way up, so the outermost one decides.
        if (const auto* canvas = o->GetComponent<Engine::Canvas>()) order = canvas->sortingOrder();
    }
    return order;
}

}  // namespace

std::string OpenScreens::NameOf(const Engine::Component& screen) {
    const Engine::ComponentType* type = Engine::ComponentRegistry::Of(screen);
    return type ? type->name : Engine::TypeNameOf(typeid(screen));
}

void OpenScreens::Opened(const Engine::Component& screen) {
    auto& open = S().open;
    // Removing the screen's earlier entry keeps it listed once; reopening it gives it a new serial
    // and so moves it up among its equals.
    std::erase_if(open, [&](const Entry& e) { return !e.screen || e.screen.Get() == &screen; });
    open.push_back({const_cast<Engine::Component*>(&screen), NameOf(screen), ++S().serial});
    Engine::Trace::Write("screen", open.back().name, {{"state", "open"}});
}

void OpenScreens::Closed(const Engine::Component& screen) {
    auto& open = S().open;
    const auto before = open.size();
    std::erase_if(open, [&](const Entry& e) { return !e.screen || e.screen.Get() == &screen; });
    if (open.size() != before) Engine::Trace::Write("screen", NameOf(screen), {{"state", "close"}});
}

std::vector<std::string> OpenScreens::Names() {
    std::vector<std::pair<const Entry*, int>> live;
    for (const Entry& e : S().open) {
        if (const Engine::Component* c = e.screen.Get()) live.push_back({&e, CanvasOrder(*c)});
    }
    std::sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        // With orders 5, 10 and 10 and serials 1, 2 and 3, the result is serial 3, then 2, then 1.
        if (a.second != b.second) return a.second > b.second;
        return a.first->serial > b.first->serial;
    });
    std::vector<std::string> names;
    for (const auto& [entry, order] : live)
        names.push_back(entry->name);
    return names;
}

}  // namespace App
