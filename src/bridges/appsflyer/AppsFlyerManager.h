#pragma once

#include <memory>
#include <string>

#include "framework/Analytics/BaseAnalyticsManager.h"

namespace Halvorin {

// Builds the analytics manager over the install-attribution service.
class AppsFlyerManager {
public:
    class Builder {
    public:
        // Required: the service's developer key, a setting (never in the source).
        Builder& SetDevKey(std::string devKey);
        Builder& SetAppId(std::string appId);
        Builder& SetIsDebug(bool isDebug);

        // Throws std::invalid_argument("DevKey is null") without a developer key.
        std::shared_ptr<Internal::BaseAnalyticsManager> Build() const;

    private:
        std::string _devKey;
        std::string _appId;
        bool _isDebug = false;
    };
};

}  // namespace Halvorin
