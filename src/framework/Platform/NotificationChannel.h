#pragma once

#include <string>

namespace Halvorin {

// A channel local notifications are sent on, as the device lists it in its settings.
struct NotificationChannel {
    static constexpr int ImportanceHigh = 4;

    std::string Id;
    std::string Name;
    int Importance = ImportanceHigh;
    std::string Description;
};

}  // namespace Halvorin
