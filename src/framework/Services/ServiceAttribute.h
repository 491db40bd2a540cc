#pragma once

#include <string>
#include <utility>

#include "framework/Services/TypeName.h"

namespace Halvorin {

// The service name that a service interface carries. An interface declares it by specialising
// ServiceOf (see ServiceOf.h), either with an explicit name or with the interface's own full name.
class ServiceAttribute {
public:
    explicit ServiceAttribute(std::string name) : Name(std::move(name)) {}

    // Named after the type: namespaces and type name joined by dots ("Halvorin.IDataManager").
    template <class T>
    static ServiceAttribute OfType() {
        return ServiceAttribute(Internal::TypeName::Full(typeid(T)));
    }

    std::string Name;
};

}  // namespace Halvorin
