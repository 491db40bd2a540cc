#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace Halvorin {

// A loosely typed analytics parameter value. The kinds are closed, so every bridge handles every
// kind it can be given; a value of any other type does not compile. Plain integer literals are
// 32-bit, and text (string literals included) is a string, never a bool.
using AnalyticsValue = std::variant<bool, std::int32_t, std::int64_t, float, double, std::string>;

// The kind of a value, in the order of the alternatives above (AnalyticsValue::index()).
enum class AnalyticsValueKind { Bool, Int32, Int64, Float, Double, String };

inline AnalyticsValueKind KindOf(const AnalyticsValue& value) {
    return static_cast<AnalyticsValueKind>(value.index());
}

// Numbers as text that reads back to the same value, independent of the device language:
// "2.5", never "2,5".
std::string InvariantText(float value);
std::string InvariantText(double value);

}  // namespace Halvorin
