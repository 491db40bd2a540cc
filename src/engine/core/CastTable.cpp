#include "engine/core/CastTable.h"

#include <memory>
#include <typeindex>
#include <unordered_map>

namespace Engine {

CastTable& CastTable::Of(const std::type_info& type) {
    // Never freed: components still alive while statics are torn down at exit point into it.
    static auto* tables = new std::unordered_map<std::type_index, std::unique_ptr<CastTable>>;
    auto& table = (*tables)[std::type_index(type)];
    if (!table) table = std::make_unique<CastTable>();
    return *table;
}

std::size_t CastTable::NextTargetIndex() {
    static std::size_t next = 0;
    return next++;
}

void CastTable::Learn(std::size_t target, int32_t offset) {
    if (target >= _offsets.size()) _offsets.resize(target + 1, kUnknown);
    _offsets[target] = offset;
}

}  // namespace Engine
