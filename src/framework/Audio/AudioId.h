#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>

#include "framework/Services/TypeName.h"

namespace Halvorin {

// A clip's id for the audio manager: a value of any enumeration. Values of different
// enumerations never compare equal, even when their numbers are.
class AudioId {
public:
    template <class E>
    requires std::is_enum_v<E> AudioId(E value)  // NOLINT: implicit, ids are passed as enums
        : _type(&typeid(E)), _value(static_cast<std::int64_t>(value)) {}

    std::type_index Type() const { return *_type; }
    std::int64_t Value() const { return _value; }

    bool operator==(const AudioId& other) const {
        return Type() == other.Type() && _value == other._value;
    }
    std::strong_ordering operator<=>(const AudioId& other) const {
        if (Type() != other.Type()) {
            return Type() < other.Type() ? std::strong_ordering::less
                                         : std::strong_ordering::greater;
        }
        return _value <=> other._value;
    }

    // "Game.Track 2": the enumeration's name and the value's number, for messages.
    std::string ToString() const {
        return Internal::TypeName::Full(*_type) + " " + std::to_string(_value);
    }

private:
    const std::type_info* _type;
    std::int64_t _value;
};

}  // namespace Halvorin
