/*
 * Gives callers a banner that remembers what it is told but never has anything to show, so they
 * need no null check for an unconfigured format.
 */
#pragma once

#include "framework/Ads/IBannerAd.h"
#include "framework/Services/ObserverManager.h"

namespace Halvorin::Internal {

// The banner slot of a format without an ad unit id: never loaded, size (0, 0), and its
// settings are plain stored values.
class NullBannerAd final : public ObserverManager<AdObserver>, public IBannerAd {
public:
    bool IsLoaded() const override { return false; }
    void Initialize() override {}
    // Answers false without dispatching an event, so observers hear neither a load nor a failure.
    Engine::Task<bool> Load() override { return Engine::FromResult(false); }
    void Dispose() override {}

    bool IsVisible() const override { return _isVisible; }
    // A plain flag, not a count as in BaseBannerAd: after two calls with true, a single false
    // already hides it.
    void SetIsVisible(bool value) override { _isVisible = value; }
    AdPosition RelativePosition() const override { return _relativePosition; }
    void SetRelativePosition(AdPosition value) override { _relativePosition = value; }
    Engine::Vec2 Position() const override { return _position; }
    void SetPosition(Engine::Vec2 value) override { _position = value; }
    Engine::Vec2 Anchor() const override { return _anchor; }
    void SetAnchor(Engine::Vec2 value) override { _anchor = value; }
    Engine::Vec2 Size() const override { return Engine::Vec2(); }

private:
    bool _isVisible = false;
    AdPosition _relativePosition = AdPosition::Top;
    Engine::Vec2 _position;
    Engine::Vec2 _anchor;
};

}  // namespace Halvorin::Internal
