#pragma once

#include <map>
#include <memory>
#include <vector>

#include "game/core/EventCallback.h"
#include "game/core/MyEventID.h"
#include "game/core/Singleton.h"

namespace App {

// The game event bus. Events carry no payload; dispatch is synchronous, in the order the
// listeners were added, and re-entrant (a listener may raise another event, handled before the
// first dispatch returns). Every dispatch is written to the trace as kind "event".
//
// Listeners added or removed while an event is being dispatched take effect from the next
// dispatch: a dispatch walks the list as it was when it began.
class ManagerEvents : public Singleton<ManagerEvents> {
public:
    void AddListener(MyEventID id, EventCallback callback);
    // Removes every registration with the same target and method; nothing when there is none.
    void RemoveListener(MyEventID id, const EventCallback& callback);
    void DispatcherListener(MyEventID id);

    template <class T, class M>
    void AddListener(MyEventID id, T* target, void (M::*method)()) {
        AddListener(id, EventCallback(target, method));
    }
    template <class T, class M>
    void RemoveListener(MyEventID id, T* target, void (M::*method)()) {
        RemoveListener(id, EventCallback(target, method));
    }

    std::size_t ListenerCount(MyEventID id) const;

    void OnDestroy() override;

private:
    using List = std::vector<EventCallback>;
    // Lists are replaced, never edited, so that a dispatch in progress keeps its own.
    std::map<MyEventID, std::shared_ptr<const List>> _events;
};

}  // namespace App
