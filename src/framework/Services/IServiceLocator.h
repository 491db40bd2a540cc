#pragma once

#include <memory>
#include <tuple>

#include "framework/Services/InjectAttribute.h"
#include "framework/Services/ServiceObject.h"
#include "framework/Services/Type.h"

namespace Halvorin {

// A registry of long-lived services, found by the service name of the interface asked for.
// The generic operations are templates over the untyped ones, so every registry injects alike.
class IServiceLocator {
public:
    virtual ~IServiceLocator() = default;

    // Registers the object under the service name of T, replacing any earlier one. T should be
    // the object's own class (as make_shared gives it): C++ cannot list the bases of an object's
    // run-time class, so the class it is given as is the one whose interfaces name it.
    template <class T>
    void Provide(std::shared_ptr<T> service) {
        Provide(ServiceObject::Of<T>(std::move(service)));
    }
    template <class T>
    void Provide(std::unique_ptr<T> service) {
        Provide(std::shared_ptr<T>(std::move(service)));
    }

    // The service registered for interface T.
    template <class T>
    std::shared_ptr<T> Resolve() {
        return Resolve(Type::Of<T>()).template As<T>();
    }

    // Fills every member that T lists in InjectedMembers(): properties first, then fields, each
    // in the listed order. The first failing lookup stops the walk; members filled before it
    // keep their new values.
    template <class T>
    void ResolveInjection(T& consumer) {
        if constexpr (requires { T::InjectedMembers(); }) {
            const auto members = T::InjectedMembers();
            std::apply([&](const auto&... m) { (InjectProperty(consumer, m), ...); }, members);
            std::apply([&](const auto&... m) { (InjectField(consumer, m), ...); }, members);
        }
    }

    virtual void Provide(ServiceObject service) = 0;
    virtual ServiceObject Resolve(const Type& type) = 0;

private:
    template <class T, class M>
    void InjectProperty(T& consumer, M member) {
        if constexpr (InjectAttribute::IsProperty<M>::value) {
            using I = typename InjectAttribute::IsProperty<M>::Interface;
            (consumer.*member)(Resolve<I>());
        }
    }

    template <class T, class M>
    void InjectField(T& consumer, M member) {
        if constexpr (InjectAttribute::IsField<M>::value) {
            using I = typename InjectAttribute::IsField<M>::Interface;
            consumer.*member = Resolve<I>();
        }
    }
};

}  // namespace Halvorin
