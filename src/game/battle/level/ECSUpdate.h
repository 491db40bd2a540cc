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
//
// Removing knows where the registration sits (the registrant carries it), so it only blanks that
// entry; blanks are squeezed out, order kept, before the next walk. With thousands of bullets
// registering and leaving every frame, each change costs the same as with ten.
class ECSUpdate : public Singleton<ECSUpdate> {
public:
    void Add(IUpdate* item);
    void Remove(IUpdate* item);

    void Update() override;

    std::size_t Count() const { return _list.size() - _blanks; }
    bool IsSafe() const { return _safe; }

private:
    struct Entry {
        IUpdate* item = nullptr;  // null: removed, waiting to be squeezed out
        Engine::ObjectId owner;   // liveness and identity (an address can be reused)
    };
    static Entry MakeEntry(IUpdate* item);
    void Append(const Entry& entry);
    void RemoveFirst(const Entry& entry);
    void Compact();

    std::vector<Entry> _list;
    std::vector<std::pair<bool, Entry>> _safeList;
    std::size_t _blanks = 0;
    bool _safe = true;
};

}  // namespace App
