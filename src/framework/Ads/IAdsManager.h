#pragma once

#include <functional>

#include "engine/core/Async.h"
#include "engine/core/Math.h"
#include "framework/Ads/AdFormat.h"
#include "framework/Ads/AdPosition.h"
#include "framework/Ads/AdResult.h"
#include "framework/Services/ServiceAttribute.h"
#include "framework/Services/ServiceOf.h"

namespace Halvorin {

// The advertising service: one banner, one rectangle banner and the four full-screen formats,
// kept loaded by themselves and shown one at a time. Positions and sizes are in screen pixels.
class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    virtual bool IsBannerAdLoaded() const = 0;
    virtual bool IsBannerAdVisible() const = 0;
    virtual void SetIsBannerAdVisible(bool value) = 0;
    virtual AdPosition BannerAdRelativePosition() const = 0;
    virtual void SetBannerAdRelativePosition(AdPosition value) = 0;
    virtual Engine::Vec2 BannerAdPosition() const = 0;
    virtual void SetBannerAdPosition(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 BannerAdAnchor() const = 0;
    virtual void SetBannerAdAnchor(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 BannerAdSize() const = 0;

    virtual bool IsRectAdLoaded() const = 0;
    virtual bool IsRectAdVisible() const = 0;
    virtual void SetIsRectAdVisible(bool value) = 0;
    virtual Engine::Vec2 RectAdPosition() const = 0;
    virtual void SetRectAdPosition(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 RectAdAnchor() const = 0;
    virtual void SetRectAdAnchor(Engine::Vec2 value) = 0;
    virtual Engine::Vec2 RectAdSize() const = 0;

    // Starts the network with a time limit in seconds; the callback (optional) hears once
    // whether the network was ready in time. The first call starts the work; every call answers
    // that same operation and ignores its arguments.
    virtual Engine::Task<void> Initialize(float timeOut, std::function<void(bool)> callback) = 0;
    virtual Engine::Task<void> OpenInspector() = 0;
    // Only the four full-screen formats; a banner format is an error.
    virtual bool IsAdLoaded(AdFormat format) const = 0;
    // Failures are results, never errors; a banner format is an error.
    virtual Engine::Task<AdShowResult> ShowFullScreenAd(AdFormat format) = 0;
};

}  // namespace Halvorin

template <>
struct Halvorin::ServiceOf<Halvorin::IAdsManager> {
    static ServiceAttribute Attribute() { return ServiceAttribute::OfType<IAdsManager>(); }
};
