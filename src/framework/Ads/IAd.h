#pragma once

#include "engine/core/Async.h"
#include "framework/Ads/AdObserver.h"
#include "framework/Services/IObserverManager.h"

namespace Halvorin::Internal {

// One ad slot: it tells its observers when something loaded or failed to load. The bases are
// virtual so that wrappers and implementations can meet in one object (see AutoLoadAd).
class IAd : public virtual IObserverManager<AdObserver> {
public:
    virtual bool IsLoaded() const = 0;
    virtual void Initialize() = 0;
    virtual Engine::Task<bool> Load() = 0;
    // Lets go of the network's ad object; the slot loads nothing afterwards.
    virtual void Dispose() = 0;
};

}  // namespace Halvorin::Internal
