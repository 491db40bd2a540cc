#pragma once

#include <memory>

#include "framework/RemoteConfig/BaseRemoteConfigManager.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"

namespace Halvorin {

// Builds a remote-configuration manager that only ever reads the local defaults.
class LocalRemoteConfigManager {
public:
    class Builder {
    public:
        Builder& SetDefaults(RemoteConfigDefaults defaults);
        const RemoteConfigDefaults& Defaults() const { return _defaults; }

        // One LocalRemoteConfigBridge over the defaults, as both bridges of the manager.
        std::shared_ptr<Internal::BaseRemoteConfigManager> Build() const;

    private:
        RemoteConfigDefaults _defaults;
    };
};

}  // namespace Halvorin
