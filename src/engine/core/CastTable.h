#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace Engine {

// What one component class is, looked up as each type asked of it: the byte offset from its
// Component part to the part of that type, or none. Each (class, type) pair is worked out by
// dynamic_cast once and remembered, so a lookup by type afterwards is a load and a compare;
// dynamic_cast itself walks the class hierarchy comparing type names on every call, and lookups
// by type run many times a frame in the UI's walks. One table per class, kept for the whole run;
// main thread only, as the scene graph is.
class CastTable {
public:
    static constexpr int32_t kUnknown = INT32_MIN;   // not asked yet
    static constexpr int32_t kNone = INT32_MIN + 1;  // not of that type

    // The table of the class whose type_info this is.
    static CastTable& Of(const std::type_info& type);
    // The next free type number; each type asked for gets one (CastTargetIndex).
    static std::size_t NextTargetIndex();

    int32_t Offset(std::size_t target) const {
        return target < _offsets.size() ? _offsets[target] : kUnknown;
    }
    void Learn(std::size_t target, int32_t offset);

private:
    std::vector<int32_t> _offsets;  // by type number
};

// The type number of T: the index of T's entry in every table.
template <class T>
std::size_t CastTargetIndex() {
    static const std::size_t index = CastTable::NextTargetIndex();
    return index;
}

}  // namespace Engine
