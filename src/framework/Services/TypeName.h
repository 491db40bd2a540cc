#pragma once

#include <string>
#include <typeinfo>

namespace Halvorin::Internal {

// Readable names of C++ types, written the way service names are: namespaces joined by dots.
class TypeName {
public:
    // "Halvorin::IDataManager" -> "Halvorin.IDataManager".
    static std::string Full(const std::type_info& type);
    // The full name without its namespaces: "IDataManager". Template arguments are kept.
    static std::string Short(const std::type_info& type);
    static std::string ShortOf(const std::string& fullName);
};

}  // namespace Halvorin::Internal
