#pragma once

#include "framework/Services/Implements.h"
#include "framework/Services/ObserverManager.h"
#include "game/screens/seams/IMultiAdsManager.h"

namespace App::Seams {

// SEAM (advertising policy): no banner ever loads. Registered as "IMultiAdsManager" while
// nothing else is, so that screens injecting the policy find one.
class NullMultiAdsManager : public Halvorin::ObserverManager<AdObserver>, public IMultiAdsManager {
public:
    bool IsBannerAdLoaded() const override { return false; }
    bool IsBannerAdVisible() const override { return false; }
    Engine::Vec2 BannerAdSize() const override { return {0, 0}; }

    // Registers a null policy in the shared service locator unless one is registered.
    static void ProvideIfMissing();
};

}  // namespace App::Seams

template <>
struct Halvorin::Implements<App::Seams::NullMultiAdsManager>
    : Halvorin::Interfaces<Halvorin::ObserverManager<App::Seams::AdObserver>,
                           App::Seams::IMultiAdsManager> {};
