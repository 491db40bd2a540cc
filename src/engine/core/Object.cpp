/*
 * Keeps the slot table behind object ids. Construction takes a freed slot or appends one;
 * destruction bumps the slot's generation and frees it, which makes older ids stale. Resolve goes
 * through IsAlive, so a stale id reads as null even after its slot is reused.
 */
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots;
    std::vector<uint32_t> free;
    std::size_t live = 0;
};
Registry& Reg() {
    static Registry registry;
    return registry;
}
}  // namespace

Object::Object() {
    auto& r = Reg();
    uint32_t index;
    if (!r.free.empty()) {
        index = r.free.back();
        r.free.pop_back();
    } else {
        index = static_cast<uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = this;
    // If slot 5 is freed at generation 1, its next object gets {5, 2}, and {5, 1} no longer
    // matches.
    _id = {index, r.slots[index].generation};
    ++r.live;
}

Object::~Object() {
    auto& r = Reg();
    Slot& slot = r.slots[_id.index];
    slot.object = nullptr;
    // Skips 0 on wrap-around, since 0 marks an id that names nothing.
    if (++slot.generation == 0) slot.generation = 1;
    r.free.push_back(_id.index);
    --r.live;
}

bool Object::IsAlive(ObjectId id) {
    const auto& r = Reg();
    return id.generation != 0 && id.index < r.slots.size() &&
           r.slots[id.index].generation == id.generation;
}

Object* Object::Resolve(ObjectId id) {
    return IsAlive(id) ? Reg().slots[id.index].object : nullptr;
}

std::size_t Object::LiveCount() {
    return Reg().live;
}

}  // namespace Engine
