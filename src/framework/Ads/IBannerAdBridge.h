#pragma once

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "framework/Ads/AdPosition.h"

namespace Halvorin::Internal {

// One network banner. Sizes and positions are in screen pixels.
class IBannerAdBridge {
public:
    using LoadCallback = std::function<void(bool loaded, const std::string& message)>;

    virtual ~IBannerAdBridge() = default;

    // Creates the network banner and starts loading it; every load result it reports later goes
    // to the callback.
    virtual void Initialize(LoadCallback callback) = 0;
    virtual bool IsLoaded() const = 0;
    virtual Engine::Vec2 Size() const = 0;
    virtual void SetVisible(bool visible) = 0;
    // Docked at that edge.
    virtual void SetPosition(AdPosition position) = 0;
    // The banner's top-left corner, from the top-left corner of the screen.
    virtual void SetPosition(Engine::Vec2 position) = 0;
    virtual void Dispose() = 0;
};

}  // namespace Halvorin::Internal
