#include "framework/Analytics/AnalyticsValue.h"

#include <array>
#include <charconv>

namespace Halvorin {

namespace {

// std::to_chars ignores the C locale and writes the shortest text that reads back exactly.
template <class T>
std::string ShortestText(T value) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), result.ptr);
}

}  // namespace

std::string InvariantText(float value) {
    return ShortestText(value);
}

std::string InvariantText(double value) {
    return ShortestText(value);
}

}  // namespace Halvorin
