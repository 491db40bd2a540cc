/*
 * Maps each event to a shared, read-only list of callbacks. Adding and removing build a new list
 * and swap it in, while a dispatch walks the one it took at the start, so listeners may change
 * registrations or raise events freely.
 */
#include "game/core/ManagerEvents.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace App {

void ManagerEvents::AddListener(MyEventID id, EventCallback callback) {
    if (!callback.IsSet()) return;
    auto& slot = _events[id];
    auto next = slot ? std::make_shared<List>(*slot) : std::make_shared<List>();
    next->push_back(std::move(callback));
    slot = std::move(next);
}

void ManagerEvents::RemoveListener(MyEventID id, const EventCallback& callback) {
    auto it = _events.find(id);
    if (it == _events.end() || !it->second) return;
    const List& current = *it->second;
    // Look before copying: when nothing matches, the current list stays in place and no new one is
    // built.
    bool found = false;
    for (const auto& c : current) {
        if (c.SameTargetAndMethod(callback)) {
            found = true;
            break;
        }
    }
    if (!found) return;
    auto next = std::make_shared<List>();
    next->reserve(current.size());
    for (const auto& c : current) {
        if (!c.SameTargetAndMethod(callback)) next->push_back(c);
    }
    it->second = std::move(next);
}

void ManagerEvents::DispatcherListener(MyEventID id) {
    Engine::Trace::Write("event", MyEventIDName(id));
    auto it = _events.find(id);
    if (it == _events.end() || !it->second) return;
    // Holding the list keeps it alive even if a listener replaces it or destroys the bus.
    const std::shared_ptr<const List> list = it->second;
    // If A removes B during this loop, B is still called this time; only a destroyed engine-object
    // target is skipped.
    for (const auto& callback : *list) {
        try {
            callback();
        } catch (const std::exception& e) {
            // One failing listener must not keep the others from hearing the event.
            Engine::Log::Error(std::string("Listener of ") + std::string(MyEventIDName(id)) +
                               " failed: " + e.what());
        }
    }
}

std::size_t ManagerEvents::ListenerCount(MyEventID id) const {
    auto it = _events.find(id);
    return it == _events.end() || !it->second ? 0 : it->second->size();
}

void ManagerEvents::OnDestroy() {
    // Has to come before SingletonDestroy, which resets the instance and makes IsInstance() false.
    if (IsInstance()) _events.clear();
    SingletonDestroy();
}

}  // namespace App
