#pragma once

#include "engine/core/Math.h"
#include "framework/Ads/AdPosition.h"
#include "framework/Ads/IAd.h"

namespace Halvorin::Internal {

// A banner slot: the screen's requests for visibility and placement. Positions and sizes are in
// screen pixels; see BaseBannerAd for what they mean.
class IBannerAd : public virtual IAd {
public:
    virtual bool IsVisible() const = 0;
    virtual void SetIsVisible(bool value) = 0;
    virtual AdPosition RelativePosition() const = 0;
    virtual void SetRelativePosition(AdPosition value) = 0;
    virtual Engine::Vec2 Position() const = 0;
    virtual void SetPosition(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 Anchor() const = 0;
    virtual void SetAnchor(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 Size() const = 0;
};

}  // namespace Halvorin::Internal
