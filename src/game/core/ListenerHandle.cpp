/*
 * Records each listener it adds together with its bus, so that Dispose, also run by the
 * destructor, can take the same ones off again.
 */
#include "game/core/ListenerHandle.h"

#include "game/core/ManagerEvents.h"

namespace App {

ListenerHandle::~ListenerHandle() {
    Dispose();
}

ListenerHandle::ListenerHandle(ListenerHandle&& other) noexcept
    : _added(std::exchange(other._added, {})) {}

ListenerHandle& ListenerHandle::operator=(ListenerHandle&& other) noexcept {
    if (this != &other) {
        // Its own listeners go first; overwriting the records would leave them on the bus with
        // nothing to remove them.
        Dispose();
        _added = std::exchange(other._added, {});
    }
    return *this;
}

ListenerHandle& ListenerHandle::Listen(MyEventID id, EventCallback callback) {
    ManagerEvents* bus = ManagerEvents::Instance();
    if (!bus || !callback.IsSet()) return *this;
    bus->AddListener(id, callback);
    _added.push_back({bus, id, std::move(callback)});
    return *this;
}

void ListenerHandle::Dispose() noexcept {
    for (const Added& added : _added) {
        if (ManagerEvents* bus = added.bus.Get()) bus->RemoveListener(added.id, added.callback);
    }
    _added.clear();
}

}  // namespace App
