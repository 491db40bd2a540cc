/*
 * Turns a compiler type name into a dotted one by demangling it and replacing each "::", then cuts
 * the namespaces off for the short form.
 */
#include "framework/Services/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

namespace Halvorin::Internal {

std::string TypeName::Full(const std::type_info& type) {
    int status = 0;
    // With a null buffer __cxa_demangle allocates the result with malloc, so free has to release
    // it.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    std::string name = status == 0 && demangled ? demangled.get() : type.name();
    std::string dotted;
    dotted.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            dotted += '.';
            ++i;
        } else {
            dotted += name[i];
        }
    }
    return dotted;
}

std::string TypeName::Short(const std::type_info& type) {
    return ShortOf(Full(type));
}

std::string TypeName::ShortOf(const std::string& fullName) {
    // The last dot outside template arguments and "(anonymous namespace)" ends the namespaces.
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < fullName.size(); ++i) {
        const char c = fullName[i];
        if (c == '<' || c == '(') ++depth;
        if (c == '>' || c == ')') --depth;
        // For "A.B<C.D>" start becomes 2 at the first dot; the second lies at depth 1 and is
        // passed over, giving "B<C.D>".
        if (c == '.' && depth == 0) start = i + 1;
    }
    return fullName.substr(start);
}

}  // namespace Halvorin::Internal
