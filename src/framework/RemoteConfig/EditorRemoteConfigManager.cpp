/*
 * Serves remote-configuration reads straight from a local bridge that holds the given defaults.
 * The bridge has them from construction, so reads do not depend on Initialize having run.
 */
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"

#include <utility>

namespace Halvorin {

namespace {

// Turns the bridge's Task<bool> into the Task<void> the interface asks for, dropping the answer
// but still passing on an error.
Engine::Task<void> AwaitLocal(Engine::Task<bool> initialized) {
    co_await initialized;
}

}  // namespace

EditorRemoteConfigManager::EditorRemoteConfigManager(RemoteConfigDefaults defaultConfigs)
    : _bridge(std::move(defaultConfigs)) {}

Engine::Task<void> EditorRemoteConfigManager::Initialize(float /*timeOut*/) {
    return AwaitLocal(_bridge.Initialize());
}

bool EditorRemoteConfigManager::GetBool(const std::string& key) {
    return _bridge.GetBool(key);
}

std::int64_t EditorRemoteConfigManager::GetLong(const std::string& key) {
    return _bridge.GetLong(key);
}

double EditorRemoteConfigManager::GetDouble(const std::string& key) {
    return _bridge.GetDouble(key);
}

std::string EditorRemoteConfigManager::GetString(const std::string& key) {
    return _bridge.GetString(key);
}

}  // namespace Halvorin
