#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "framework/Ads/IBannerAd.h"
#include "framework/Ads/IBannerAdBridge.h"
#include "framework/Logs/ILogManager.h"
#include "framework/Services/IServiceLocator.h"
#include "framework/Services/InjectAttribute.h"
#include "framework/Services/ObserverManager.h"

namespace Halvorin::Internal {

// A banner slot over one network banner. It keeps the screen's requests and passes them on:
// visibility as soon as the network banner exists, placement once it has loaded and is to be
// visible. Requests made before initialisation wait for it.
//
// Visibility is a count of requests: true adds one, false takes one away, and the banner is
// visible while the count is above 0. The count has no floor, so two hides after one show need
// two shows more.
//
// Position is a point in screen pixels from the bottom-left corner (y up); Anchor says which
// point of the banner sits there, (0, 0) its bottom-left and (1, 1) its top-right corner. Setting
// either places the banner there; setting RelativePosition docks it at an edge again.
class BaseBannerAd final : public ObserverManager<AdObserver>, public IBannerAd {
public:
    // The log manager comes from `registry`.
    BaseBannerAd(IServiceLocator& registry, std::unique_ptr<IBannerAdBridge> bridge);
    ~BaseBannerAd() override;
    BaseBannerAd(const BaseBannerAd&) = delete;
    BaseBannerAd& operator=(const BaseBannerAd&) = delete;

    bool IsLoaded() const override;
    // Creates the network banner, which loads once by itself; later loads are the network's.
    void Initialize() override;
    // Whether the banner is initialised, at once; it never asks the network for anything.
    Engine::Task<bool> Load() override;
    void Dispose() override;

    bool IsVisible() const override { return _counter > 0; }
    void SetIsVisible(bool value) override;
    AdPosition RelativePosition() const override;
    void SetRelativePosition(AdPosition value) override;
    Engine::Vec2 Position() const override;
    void SetPosition(Engine::Vec2 value) override;
    Engine::Vec2 Anchor() const override;
    void SetAnchor(Engine::Vec2 value) override;
    Engine::Vec2 Size() const override;

    std::int32_t Counter() const { return _counter; }

    static auto InjectedMembers() { return InjectAttribute::Members(&BaseBannerAd::_logManager); }

private:
    void UpdateVisibility();
    void UpdatePosition();
    void OnLoadResult(bool loaded, const std::string& message);

    std::shared_ptr<ILogManager> _logManager;
    std::unique_ptr<IBannerAdBridge> _bridge;
    bool _initialized = false;
    std::int32_t _counter = 0;
    bool _useRelativePosition = true;
    std::optional<AdPosition> _relativePosition;
    std::optional<Engine::Vec2> _position;
    std::optional<Engine::Vec2> _anchor;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal
