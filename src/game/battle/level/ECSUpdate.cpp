#include "game/battle/level/ECSUpdate.h"

#include <algorithm>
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
        _list.push_back(entry);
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

void ECSUpdate::RemoveFirst(const Entry& entry) {
    auto it = std::find(_list.begin(), _list.end(), entry);
    if (it != _list.end()) _list.erase(it);
}

void ECSUpdate::Update() {
    _safe = false;
    if (!_safeList.empty()) {
        for (const auto& [add, entry] : _safeList) {
            if (add) {
                _list.push_back(entry);
            } else {
                RemoveFirst(entry);
            }
        }
        _safeList.clear();
    }
    // The list cannot change during the walk: every change is queued while _safe is false.
    for (std::size_t i = 0; i < _list.size(); ++i) {
        const Entry entry = _list[i];
        if (!Engine::Object::IsAlive(entry.owner)) continue;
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
