#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "framework/Services/Type.h"

namespace Halvorin {

// A service object as the locator stores it: the owning pointer, the class it was provided as,
// and a pointer to it as each interface and base class that class declares, so that a lookup by
// interface can hand out a correctly adjusted pointer without knowing the concrete class.
class ServiceObject {
public:
    template <class T>
    static ServiceObject Of(std::shared_ptr<T> object) {
        ServiceObject service(Type::Of<T>(), object);
        service.AddViews<T>(object.get());
        return service;
    }

    const Halvorin::Type& GetType() const { return _type; }
    bool IsNull() const { return _owner == nullptr; }

    // The object as a T; an object that is not a T is an invalid-conversion error.
    template <class T>
    std::shared_ptr<T> As() const {
        for (const View& view : _views) {
            if (view.id == std::type_index(typeid(T))) {
                return std::shared_ptr<T>(_owner, static_cast<T*>(view.pointer));
            }
        }
        throw std::runtime_error("Unable to cast the service of type " + _type.FullName() + " to " +
                                 Type::Of<T>().FullName());
    }

private:
    struct View {
        std::type_index id;
        void* pointer;
    };

    ServiceObject(Halvorin::Type type, std::shared_ptr<void> owner)
        : _type(type), _owner(std::move(owner)) {}

    template <class T>
    void AddViews(T* object) {
        for (const View& view : _views) {
            if (view.id == std::type_index(typeid(T))) return;
        }
        _views.push_back({typeid(T), const_cast<std::remove_cv_t<T>*>(object)});
        AddBaseViews<T>(object, static_cast<Implements<std::remove_cv_t<T>>*>(nullptr));
    }

    template <class T, class... Bases>
    void AddBaseViews([[maybe_unused]] T* object, Interfaces<Bases...>*) {
        (AddViews<Bases>(object), ...);
    }

    Halvorin::Type _type;
    std::shared_ptr<void> _owner;
    std::vector<View> _views;
};

}  // namespace Halvorin
