#pragma once

#include <memory>
#include <tuple>
#include <type_traits>

namespace Halvorin {

// Marks the members of a consumer class that the service locator fills. A consumer lists them in
// a static member function named InjectedMembers, which (being inside the class) may name private
// members:
//
//     static auto InjectedMembers() {
//         return Halvorin::InjectAttribute::Members(&UIHome::_logManager, &UIHome::SetScene);
//     }
//
// A data member of type std::shared_ptr<I> is a field; a member function taking one
// std::shared_ptr<I> (by value or const reference) is a property setter. I is the service
// interface looked up. Properties are filled before fields, each group in the listed order.
class InjectAttribute {
    template <class P>
    struct IsSharedPtr : std::false_type {};
    template <class I>
    struct IsSharedPtr<std::shared_ptr<I>> : std::true_type {
        using Interface = I;
    };
    template <class I>
    struct IsSharedPtr<const std::shared_ptr<I>&> : IsSharedPtr<std::shared_ptr<I>> {};

public:
    template <class... Ms>
    static constexpr std::tuple<Ms...> Members(Ms... members) {
        static_assert(((IsField<Ms>::value || IsProperty<Ms>::value) && ...),
                      "an injected member is a std::shared_ptr<I> field or a setter taking one");
        return {members...};
    }

    // The interface a field or property is filled with.
    template <class M>
    struct IsField : std::false_type {};
    template <class C, class I>
    struct IsField<std::shared_ptr<I> C::*> : std::true_type {
        using Interface = I;
    };

    template <class M>
    struct IsProperty : std::false_type {};
    template <class C, class Arg>
    struct IsProperty<void (C::*)(Arg)> : IsSharedPtr<Arg> {};
};

}  // namespace Halvorin
