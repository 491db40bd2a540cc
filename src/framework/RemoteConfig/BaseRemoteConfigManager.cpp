/*
 * Puts a remote bridge and a fallback bridge behind one manager. Initialize starts the remote
 * bridge under a time limit and records its answer in a flag, and the typed reads consult that
 * flag on each call, so the source can change between two reads.
 */
#include "framework/RemoteConfig/BaseRemoteConfigManager.h"

#include <stdexcept>
#include <utility>

#include "framework/Services/InitializeWithTimeOut.h"

namespace Halvorin::Internal {

BaseRemoteConfigManager::BaseRemoteConfigManager(
    std::shared_ptr<IRemoteConfigBridge> bridge,
    std::shared_ptr<IRemoteConfigBridge> fallbackBridge)
    : _bridge(std::move(bridge)), _fallbackBridge(std::move(fallbackBridge)) {
    if (!_bridge || !_fallbackBridge) {
        throw std::invalid_argument("BaseRemoteConfigManager: a bridge is null");
    }
}

BaseRemoteConfigManager::~BaseRemoteConfigManager() = default;

Engine::Task<void> BaseRemoteConfigManager::Initialize(float timeOut) {
    // The first call fixes the time limit; later calls get the same task and their timeOut is
    // ignored.
    if (!_initializer.IsValid()) {
        std::weak_ptr<int> alive = _lifetime;
        std::shared_ptr<IRemoteConfigBridge> bridge = _bridge;
        _initializer =
            InitializeWithTimeOut(bridge->Initialize(), timeOut, [this, alive, bridge](bool ready) {
                // The weak pointer expires with the manager, so a late answer does not write to a
                // destroyed object.
                if (!alive.expired()) _initialized = ready;
            });
    }
    return _initializer;
}

bool BaseRemoteConfigManager::GetBool(const std::string& key) {
    return Source().GetBool(key);
}

std::int64_t BaseRemoteConfigManager::GetLong(const std::string& key) {
    return Source().GetLong(key);
}

double BaseRemoteConfigManager::GetDouble(const std::string& key) {
    return Source().GetDouble(key);
}

std::string BaseRemoteConfigManager::GetString(const std::string& key) {
    return Source().GetString(key);
}

}  // namespace Halvorin::Internal
