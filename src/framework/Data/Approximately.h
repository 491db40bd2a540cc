#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Halvorin::Internal {

// Whether two settings values are the same for saving purposes: their difference is below a
// millionth of the larger magnitude (or a few of the smallest floats near zero), so that a
// slider jittering in the last digits does not rewrite the saved record.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                                       std::numeric_limits<float>::denorm_min() * 8);
}

}  // namespace Halvorin::Internal
