#pragma once

#include <memory>

#include "framework/Analytics/BaseAnalyticsManager.h"

namespace Halvorin {

// Builds the analytics manager over the Firebase analytics service.
class FirebaseAnalyticsManager {
public:
    class Builder {
    public:
        std::shared_ptr<Internal::BaseAnalyticsManager> Build() const;
    };
};

}  // namespace Halvorin
