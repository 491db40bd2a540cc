#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/Analytics/AnalyticsValue.h"

namespace Halvorin {

// Tags a member of an analytics event as one of its parameters, sent under Name, or under the
// member's own name when Name is empty. C++ cannot list a class's members or their names, so an
// event lists its tagged members once, each with its own name, and reads them with Read:
//
//     std::vector<AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override {
//         using A = Halvorin::AnalyticsParameterAttribute;
//         return A::Read(*this, A::Field("category", &PlayEvent::category),
//                        A::Property("level", &PlayEvent::Level, A("lvl")));
//     }
//
// A field is a data member; a property is a const member function without arguments. Anything
// else, or a member whose type is not an analytics value kind, does not compile.
class AnalyticsParameterAttribute {
public:
    AnalyticsParameterAttribute() = default;
    explicit AnalyticsParameterAttribute(std::string name) : Name(std::move(name)) {}

    std::string Name;

    // One tagged member as read from an event: its own name, its tag's Name and its current
    // value.
    struct TaggedMember {
        std::string memberName;
        std::string tagName;
        AnalyticsValue value;
    };

    template <class C, class M>
    struct FieldTag {
        const char* memberName;
        M C::*field;
        std::string tagName;
    };

    template <class C, class R>
    struct PropertyTag {
        const char* memberName;
        R (C::*getter)() const;
        std::string tagName;
    };

    template <class C, class M>
    static FieldTag<C, M> Field(const char* memberName, M C::*field,
                                AnalyticsParameterAttribute attribute = {}) {
        static_assert(!std::is_function_v<M>, "a member function is tagged with Property");
        static_assert(std::is_constructible_v<AnalyticsValue, const M&>,
                      "a tagged field holds a bool, integer, floating-point number or string");
        return {memberName, field, std::move(attribute.Name)};
    }

    template <class C, class R>
    static PropertyTag<C, R> Property(const char* memberName, R (C::*getter)() const,
                                      AnalyticsParameterAttribute attribute = {}) {
        static_assert(std::is_constructible_v<AnalyticsValue, R>,
                      "a tagged property answers a bool, integer, floating-point number or string");
        return {memberName, getter, std::move(attribute.Name)};
    }

    // The tagged members of the object with their current values, in the listed order.
    template <class T, class... Tags>
    static std::vector<TaggedMember> Read(const T& object, const Tags&... tags) {
        std::vector<TaggedMember> members;
        members.reserve(sizeof...(Tags));
        (members.push_back(ReadOne(object, tags)), ...);
        return members;
    }

    // The key a member is sent under.
    static const std::string& KeyOf(const TaggedMember& member) {
        return member.tagName.empty() ? member.memberName : member.tagName;
    }

private:
    template <class T, class C, class M>
    static TaggedMember ReadOne(const T& object, const FieldTag<C, M>& tag) {
        static_assert(std::is_base_of_v<C, T>, "the tagged field belongs to another class");
        return {tag.memberName, tag.tagName, AnalyticsValue(object.*(tag.field))};
    }

    template <class T, class C, class R>
    static TaggedMember ReadOne(const T& object, const PropertyTag<C, R>& tag) {
        static_assert(std::is_base_of_v<C, T>, "the tagged property belongs to another class");
        return {tag.memberName, tag.tagName, AnalyticsValue((object.*(tag.getter))())};
    }
};

}  // namespace Halvorin
