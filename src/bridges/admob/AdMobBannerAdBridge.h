#pragma once

#include <memory>
#include <string>

#include "bridges/admob/IAdMobAdListener.h"
#include "bridges/local/LocalAdNetwork.h"
#include "bridges/local/LocalBannerView.h"
#include "framework/Ads/IBannerAdBridge.h"

namespace Halvorin::Internal {

// One network banner view: a standard banner, an anchored adaptive one at full width, or a
// medium rectangle. It is created docked at the bottom edge and loads once; later loads are the
// network's. Once loaded it stays loaded.
class AdMobBannerAdBridge final : public IBannerAdBridge {
public:
    // The listener outlives the bridge.
    AdMobBannerAdBridge(std::string id, bool isAdaptive, bool isRect, IAdMobAdListener& listener,
                        std::shared_ptr<LocalAdNetwork> network);
    ~AdMobBannerAdBridge() override;
    AdMobBannerAdBridge(const AdMobBannerAdBridge&) = delete;
    AdMobBannerAdBridge& operator=(const AdMobBannerAdBridge&) = delete;

    void Initialize(LoadCallback callback) override;
    bool IsLoaded() const override { return _isLoaded; }
    Engine::Vec2 Size() const override { return _size; }
    void SetVisible(bool visible) override;
    // Top or Bottom; any other value is an out-of-range error.
    void SetPosition(AdPosition position) override;
    // Converted to density-independent units (truncated) for the view.
    void SetPosition(Engine::Vec2 position) override;
    void Dispose() override;

    // The view, while there is one.
    LocalBannerView* View() const { return _ad.get(); }

private:
    AdFormat Format() const { return _isRect ? AdFormat::Rect : AdFormat::Banner; }

    std::string _id;
    bool _isAdaptive;
    bool _isRect;
    IAdMobAdListener& _listener;
    std::shared_ptr<LocalAdNetwork> _network;
    std::shared_ptr<LocalBannerView> _ad;
    bool _isLoaded = false;
    Engine::Vec2 _size;
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal
