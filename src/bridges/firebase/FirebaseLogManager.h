#pragma once

#include <memory>

#include "framework/Logs/BaseLogManager.h"

namespace Halvorin {

// Builds the log manager over the crash-report log.
class FirebaseLogManager {
public:
    class Builder {
    public:
        std::shared_ptr<Internal::BaseLogManager> Build() const;
    };
};

}  // namespace Halvorin
