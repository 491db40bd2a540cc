#pragma once

#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "game/battle/level/IUpdate.h"
#include "game/core/Singleton.h"

namespace App {

// Calls EUpdate() on every registered object once per frame, in registration order, so that
// bullets, items and skills are ticked from one place. Changes requested during the walk are
// queued and applied at the start of the next frame, before anything is ticked: an object removed
// during the walk is still ticked to the end of that walk, one added is first ticked next frame.
//
// Registrants are engine components (they register when enabled and unregister when disabled);
// a registrant that has been destroyed is skipped.
class ECSUpdate : public Singleton<ECSUpdate> {
public:
    void Add(IUpdate* item);
    void Remove(IUpdate* item);

    void Update() override;

    std::size_t Count() const { return _list.size(); }
    bool IsSafe() const { return _safe; }

private:
    struct Entry {
        IUpdate* item = nullptr;
        Engine::ObjectId owner;  // liveness and identity (an address can be reused)
        bool operator==(const Entry&) const = default;
    };
    static Entry MakeEntry(IUpdate* item);
    void RemoveFirst(const Entry& entry);

    std::vector<Entry> _list;
    std::vector<std::pair<bool, Entry>> _safeList;
    bool _safe = true;
};

}  // namespace App
