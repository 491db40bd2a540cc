#pragma once

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/core/EventCallback.h"
#include "game/core/MyEventID.h"

namespace App {

class ManagerEvents;

// The event-bus listeners of one owner, undone together: a component listens when it starts and
// the handle, one of its members, removes every listener when the component is destroyed. The
// removal is skipped for a bus that is already gone (scene tear-down destroys in any order).
//
//   _listeners.Listen(MyEventID::Won, this, &Player::Outro)
//       .Listen(MyEventID::Revive, this, &Player::Revive);
class ListenerHandle {
public:
    ListenerHandle() = default;
    ~ListenerHandle();
    ListenerHandle(ListenerHandle&& other) noexcept;
    ListenerHandle& operator=(ListenerHandle&& other) noexcept;
    ListenerHandle(const ListenerHandle&) = delete;
    ListenerHandle& operator=(const ListenerHandle&) = delete;

    // Adds the listener to the live bus; nothing when there is none.
    template <class T, class M>
    ListenerHandle& Listen(MyEventID id, T* target, void (M::*method)()) {
        return Listen(id, EventCallback(target, method));
    }
    ListenerHandle& Listen(MyEventID id, EventCallback callback);

    // Removes every listener added through this handle; a second call does nothing.
    void Dispose() noexcept;
    bool IsListening() const { return !_added.empty(); }

private:
    struct Added {
        Engine::Handle<ManagerEvents> bus;
        MyEventID id;
        EventCallback callback;
    };
    std::vector<Added> _added;
};

}  // namespace App
