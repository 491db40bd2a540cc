/*
 * Joins AutoLoadAd's loading behaviour to the banner interface. Loading, observers and disposal
 * are answered by AutoLoadAd, which shares a single virtual IAd base with IBannerAd, while the
 * banner calls go straight to the wrapped ad. Both paths reach the same object.
 */
#pragma once

#include <memory>

#include "framework/Ads/AutoLoadAd.h"
#include "framework/Ads/IBannerAd.h"

namespace Halvorin::Internal {

// A banner wrapped for automatic loading; its banner operations pass through unchanged.
class AutoLoadBannerAd final : public AutoLoadAd, public IBannerAd {
public:
    // Takes ownership of the ad; throws std::invalid_argument when it is null.
    explicit AutoLoadBannerAd(std::unique_ptr<IBannerAd> ad);

    bool IsVisible() const override { return _bannerAd->IsVisible(); }
    void SetIsVisible(bool value) override { _bannerAd->SetIsVisible(value); }
    AdPosition RelativePosition() const override { return _bannerAd->RelativePosition(); }
    void SetRelativePosition(AdPosition value) override { _bannerAd->SetRelativePosition(value); }
    Engine::Vec2 Position() const override { return _bannerAd->Position(); }
    void SetPosition(Engine::Vec2 value) override { _bannerAd->SetPosition(value); }
    Engine::Vec2 Anchor() const override { return _bannerAd->Anchor(); }
    void SetAnchor(Engine::Vec2 value) override { _bannerAd->SetAnchor(value); }
    Engine::Vec2 Size() const override { return _bannerAd->Size(); }

private:
    IBannerAd* _bannerAd;  // the wrapped ad, owned as _ad
};

}  // namespace Halvorin::Internal
