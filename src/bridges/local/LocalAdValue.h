#pragma once

#include <cstdint>
#include <string>

namespace Halvorin {

// What an impression of the local ad network earned: millionths of the currency unit.
struct LocalAdValue {
    std::int64_t _valueMicros = 0;
    std::string _currencyCode;
};

}  // namespace Halvorin
