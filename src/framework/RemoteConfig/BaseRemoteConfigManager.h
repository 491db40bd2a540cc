#pragma once

#include <memory>

#include "framework/RemoteConfig/IRemoteConfigBridge.h"
#include "framework/RemoteConfig/IRemoteConfigManager.h"
#include "framework/Services/Implements.h"

namespace Halvorin::Internal {

// Reads from the remote bridge once it has answered true, and from the fallback bridge until
// then (and for good when it answers false or fails).
class BaseRemoteConfigManager : public IRemoteConfigManager {
public:
    // The two may be the same bridge.
    BaseRemoteConfigManager(std::shared_ptr<IRemoteConfigBridge> bridge,
                            std::shared_ptr<IRemoteConfigBridge> fallbackBridge);
    ~BaseRemoteConfigManager() override;
    BaseRemoteConfigManager(const BaseRemoteConfigManager&) = delete;
    BaseRemoteConfigManager& operator=(const BaseRemoteConfigManager&) = delete;

    Engine::Task<void> Initialize(float timeOut) override;

    bool GetBool(const std::string& key) override;
    std::int64_t GetLong(const std::string& key) override;
    double GetDouble(const std::string& key) override;
    std::string GetString(const std::string& key) override;

    bool IsInitialized() const { return _initialized; }

private:
    IRemoteConfigBridge& Source() { return _initialized ? *_bridge : *_fallbackBridge; }

    std::shared_ptr<IRemoteConfigBridge> _bridge;
    std::shared_ptr<IRemoteConfigBridge> _fallbackBridge;
    Engine::Task<void> _initializer;
    bool _initialized = false;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal

template <>
struct Halvorin::Implements<Halvorin::Internal::BaseRemoteConfigManager>
    : Interfaces<IRemoteConfigManager> {};
