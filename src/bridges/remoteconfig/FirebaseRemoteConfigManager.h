#pragma once

#include <memory>

#include "framework/RemoteConfig/BaseRemoteConfigManager.h"
#include "framework/RemoteConfig/RemoteConfigValue.h"

namespace Halvorin {

// Builds the remote-configuration manager over the remote service, falling back on the defaults.
class FirebaseRemoteConfigManager {
public:
    class Builder {
    public:
        Builder& SetDefaults(RemoteConfigDefaults defaults);
        const RemoteConfigDefaults& Defaults() const { return _defaults; }

        std::shared_ptr<Internal::BaseRemoteConfigManager> Build() const;

    private:
        RemoteConfigDefaults _defaults;
    };
};

}  // namespace Halvorin
