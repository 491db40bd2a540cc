/*
 * Collects the defaults and builds a manager from two bridges over them, one that reads the remote
 * service and one that knows the defaults alone.
 */
#include "bridges/remoteconfig/FirebaseRemoteConfigManager.h"

#include <utility>

#include "bridges/remoteconfig/FirebaseRemoteConfigBridge.h"
#include "framework/RemoteConfig/LocalRemoteConfigBridge.h"

namespace Halvorin {

FirebaseRemoteConfigManager::Builder& FirebaseRemoteConfigManager::Builder::SetDefaults(
    RemoteConfigDefaults defaults) {
    _defaults = std::move(defaults);
    return *this;
}

std::shared_ptr<Internal::BaseRemoteConfigManager> FirebaseRemoteConfigManager::Builder::Build()
    const {
    // Build leaves _defaults in place, so one builder can build several managers.
    return std::make_shared<Internal::BaseRemoteConfigManager>(
        std::make_shared<Internal::FirebaseRemoteConfigBridge>(_defaults),
        std::make_shared<Internal::LocalRemoteConfigBridge>(_defaults));
}

}  // namespace Halvorin
