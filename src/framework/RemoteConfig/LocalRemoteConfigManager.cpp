/*
 * Builds a manager whose remote and fallback bridges are one and the same, so reads give the same
 * values before and after initialization.
 */
#include "framework/RemoteConfig/LocalRemoteConfigManager.h"

#include <utility>

#include "framework/RemoteConfig/LocalRemoteConfigBridge.h"

namespace Halvorin {

LocalRemoteConfigManager::Builder& LocalRemoteConfigManager::Builder::SetDefaults(
    RemoteConfigDefaults defaults) {
    _defaults = std::move(defaults);
    return *this;
}

std::shared_ptr<Internal::BaseRemoteConfigManager> LocalRemoteConfigManager::Builder::Build()
    const {
    // The bridge gets its own copy, so later SetDefaults calls leave managers already built
    // unchanged.
    auto bridge = std::make_shared<Internal::LocalRemoteConfigBridge>(_defaults);
    return std::make_shared<Internal::BaseRemoteConfigManager>(bridge, bridge);
}

}  // namespace Halvorin
