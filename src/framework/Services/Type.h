#pragma once

#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/Services/Implements.h"
#include "framework/Services/ServiceOf.h"
#include "framework/Services/TypeName.h"

namespace Halvorin {

// What the service locator needs to know about a C++ class: its names, whether it is an
// interface (an abstract class), the service name declared with it and the interfaces it
// implements. Made once per type; copies are cheap and compare by type.
class Type {
public:
    template <class T>
    static Type Of();

    std::type_index Id() const { return _descriptor->id; }
    const std::string& FullName() const { return _descriptor->fullName; }
    const std::string& ShortName() const { return _descriptor->shortName; }
    bool IsInterface() const { return _descriptor->isInterface; }
    // The service name declared with this very type; never one inherited from a base.
    const std::optional<ServiceAttribute>& Attribute() const { return _descriptor->attribute; }

    // Every interface the type implements, through its interfaces and its base classes, in the
    // order the declarations list them, each inherited interface before the one inheriting it.
    // The type itself is not included.
    std::vector<Type> GetInterfaces() const;

    bool operator==(const Type& other) const { return Id() == other.Id(); }

private:
    struct Descriptor {
        std::type_index id;
        std::string fullName;
        std::string shortName;
        bool isInterface;
        std::optional<ServiceAttribute> attribute;
        std::vector<Type> (*directBases)();
    };

    explicit Type(const Descriptor* descriptor) : _descriptor(descriptor) {}

    template <class T, class... Bases>
    static std::vector<Type> DirectBases(Interfaces<Bases...>*) {
        static_assert((std::is_base_of_v<Bases, T> && ...),
                      "Implements<T> lists a type that T does not derive from");
        return {Type::Of<Bases>()...};
    }

    template <class T>
    static std::optional<ServiceAttribute> AttributeOf() {
        if constexpr (requires { ServiceOf<T>::Attribute(); }) {
            return ServiceOf<T>::Attribute();
        } else {
            return std::nullopt;
        }
    }

    void Collect(std::vector<Type>& out) const;

    const Descriptor* _descriptor;
};

template <class T>
Type Type::Of() {
    static_assert(std::is_class_v<T>, "services and their interfaces are classes");
    using Plain = std::remove_cv_t<T>;
    static const Descriptor descriptor{
        typeid(Plain),
        Internal::TypeName::Full(typeid(Plain)),
        Internal::TypeName::Short(typeid(Plain)),
        std::is_abstract_v<Plain>,
        AttributeOf<Plain>(),
        [] { return DirectBases<Plain>(static_cast<Implements<Plain>*>(nullptr)); },
    };
    return Type(&descriptor);
}

}  // namespace Halvorin
