#pragma once

#include "framework/Ads/IFullScreenAd.h"
#include "framework/Services/ObserverManager.h"

namespace Halvorin::Internal {

// The full-screen slot of a format without an ad unit id: nothing loads, every show answers
// (NotConfigured, "No ads"). It is never wrapped for automatic loading.
class NullFullScreenAd final : public ObserverManager<AdObserver>, public IFullScreenAd {
public:
    bool IsLoaded() const override { return false; }
    void Initialize() override {}
    Engine::Task<bool> Load() override { return Engine::FromResult(false); }
    void Dispose() override {}
    Engine::Task<AdShowResult> Show() override {
        return Engine::FromResult(AdShowResult{AdResult::NotConfigured, "No ads"});
    }
};

}  // namespace Halvorin::Internal
