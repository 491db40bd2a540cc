/*
 * Flattens the graph of declared bases into one list by depth-first recursion into a shared
 * vector.
 */
#include "framework/Services/Type.h"

#include <algorithm>

namespace Halvorin {

std::vector<Type> Type::GetInterfaces() const {
    std::vector<Type> out;
    Collect(out);
    return out;
}

void Type::Collect(std::vector<Type>& out) const {
    for (const Type& base : _descriptor->directBases()) {
        base.Collect(out);
        // A diamond reaches one interface twice; the search keeps its first position.
        if (base.IsInterface() && std::find(out.begin(), out.end(), base) == out.end()) {
            out.push_back(base);
        }
    }
}

}  // namespace Halvorin
