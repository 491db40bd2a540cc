#pragma once

namespace Halvorin {

// The screen edge a banner is docked at.
enum class AdPosition {
    Top = 0,
    Bottom = 1,
};

}  // namespace Halvorin
