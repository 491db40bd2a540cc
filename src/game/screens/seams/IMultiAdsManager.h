#pragma once

#include "engine/core/Math.h"
#include "framework/Services/IObserverManager.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"
#include "game/screens/seams/AdObserver.h"

namespace App::Seams {

// SEAM (advertising policy): the part of the game's advertising policy that the shared widgets
// use, under the policy's own service name, until the policy itself is on main. The later step
// replaces this folder's ads files with the policy's interface and drops NullMultiAdsManager.
class IMultiAdsManager : public virtual Halvorin::IObserverManager<AdObserver> {
public:
    virtual bool IsBannerAdLoaded() const = 0;
    virtual bool IsBannerAdVisible() const = 0;
    // Screen pixels.
    virtual Engine::Vec2 BannerAdSize() const = 0;
};

}  // namespace App::Seams

template <>
struct Halvorin::ServiceOf<App::Seams::IMultiAdsManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute("IMultiAdsManager"); }
};
