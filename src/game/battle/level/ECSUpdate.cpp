#include "game/battle/level/ECSUpdate.h"

#include <cassert>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace App {

ECSUpdate::Entry ECSUpdate::MakeEntry(IUpdate* item) {
    Entry entry;
    if (!item) return entry;
    if (auto* object = dynamic_cast<Engine::Object*>(item)) {
        entry.item = item;
        entry.owner = object->Id();
    }
    return entry;
}

void ECSUpdate::Add(IUpdate* item) {
    const Entry entry = MakeEntry(item);
    if (!entry.item) {
        assert((!item && "ECSUpdate.Add: only engine components can be ticked"));
        if (item) Engine::Log::Error("ECSUpdate.Add: only engine components can be ticked");
        return;
    }
    if (_safe) {
        Append(entry);
    } else {
        _safeList.emplace_back(true, entry);
    }
}

void ECSUpdate::Remove(IUpdate* item) {
    const Entry entry = MakeEntry(item);
    if (!entry.item) return;
    if (_safe) {
        RemoveFirst(entry);
    } else {
        _safeList.emplace_back(false, entry);
    }
}

void ECSUpdate::Append(const Entry& entry) {
    IUpdate& item = *entry.item;
    if (item._ecsUpdate != Id() || item._ecsCount == 0) {
        item._ecsUpdate = Id();
        item._ecsSlot = static_cast<int32_t>(_list.size());
        item._ecsCount = 0;
    }
    ++item._ecsCount;  // a later registration: the first one still comes first
    _list.push_back(entry);
}

void ECSUpdate::RemoveFirst(const Entry& entry) {
    IUpdate& item = *entry.item;
    if (item._ecsUpdate != Id() || item._ecsCount == 0) return;  // not registered here
    auto slot = static_cast<std::size_t>(item._ecsSlot);
    _list[slot].item = nullptr;
    ++_blanks;
    if (--item._ecsCount == 0) return;
    // Registered more than once (rare): the next registration becomes the first.
    while (++slot < _list.size()) {
        if (_list[slot].item == &item && _list[slot].owner == entry.owner) break;
    }
    item._ecsSlot = static_cast<int32_t>(slot);
}

void ECSUpdate::Compact() {
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _list.size(); ++i) {
        const Entry entry = _list[i];
        // A registrant destroyed without unregistering can never leave by itself.
        if (!entry.item || !Engine::Object::IsAlive(entry.owner)) continue;
        if (entry.item->_ecsUpdate == Id() && entry.item->_ecsSlot == static_cast<int32_t>(i))
            entry.item->_ecsSlot = static_cast<int32_t>(kept);
        _list[kept++] = entry;
    }
    _list.resize(kept);
    _blanks = 0;
}

void ECSUpdate::Update() {
    _safe = false;
    if (!_safeList.empty()) {
        for (const auto& [add, entry] : _safeList) {
            // Queued by an object destroyed since: it is gone, and so is what it asked for.
            if (!Engine::Object::IsAlive(entry.owner)) continue;
            if (add) {
                Append(entry);
            } else {
                RemoveFirst(entry);
            }
        }
        _safeList.clear();
    }
    if (_blanks > 0) Compact();
    // The list cannot change during the walk: every change is queued while _safe is false.
    for (std::size_t i = 0; i < _list.size(); ++i) {
        const Entry entry = _list[i];
        if (!entry.item || !Engine::Object::IsAlive(entry.owner)) continue;
        try {
            entry.item->EUpdate();
        } catch (const std::exception& e) {
            // Keep ticking the others, and keep _safe honest for the rest of the frame.
            Engine::Log::Error(std::string("EUpdate failed: ") + e.what());
        }
    }
    _safe = true;
}

}  // namespace App
