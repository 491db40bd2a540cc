#pragma once

#include <memory>

#include "framework/Ads/IFullScreenAd.h"
#include "framework/Ads/IFullScreenAdBridge.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/IServiceLocator.h"
#include "framework/Services/InjectAttribute.h"
#include "framework/Services/ObserverManager.h"

namespace Halvorin::Internal {

// A full-screen slot over one network ad unit: loads only once initialised, logs and announces
// every failed load, and refuses a show while nothing can be shown.
class BaseFullScreenAd final : public ObserverManager<AdObserver>, public IFullScreenAd {
public:
    // The log manager comes from `registry`.
    BaseFullScreenAd(IServiceLocator& registry, std::unique_ptr<IFullScreenAdBridge> bridge);
    ~BaseFullScreenAd() override;
    BaseFullScreenAd(const BaseFullScreenAd&) = delete;
    BaseFullScreenAd& operator=(const BaseFullScreenAd&) = delete;

    void Initialize() override;
    bool IsLoaded() const override;
    // False without touching the network while not initialised.
    Engine::Task<bool> Load() override;
    Engine::Task<AdShowResult> Show() override;
    void Dispose() override;

    static auto InjectedMembers() {
        return InjectAttribute::Members(&BaseFullScreenAd::_logManager);
    }

private:
    std::shared_ptr<ILogManager> _logManager;
    std::unique_ptr<IFullScreenAdBridge> _bridge;
    bool _initialized = false;
    // Expires with the slot, so that an answer arriving later does not reach a destroyed one.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal
