#pragma once

#include <functional>
#include <memory>
#include <string>

#include "bridges/local/LocalAdNetwork.h"
#include "bridges/local/LocalAdSize.h"
#include "bridges/local/LocalAdValue.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "framework/Ads/AdFormat.h"
#include "framework/Ads/AdPosition.h"

namespace Halvorin {

class LocalBannerStrip;

// A banner view of the local ad network. It loads once when asked and then, when the settings
// give a reload interval, again and again; every load it reports (and the paid value of every
// ad it loads) comes from the main loop. In a window it is a strip drawn over the game while it
// is visible and has an ad. Made through std::make_shared.
class LocalBannerView : public std::enable_shared_from_this<LocalBannerView> {
public:
    // As the SDK's, a new view shows as soon as it has an ad, until hidden.
    LocalBannerView(std::shared_ptr<LocalAdNetwork> network, AdFormat format, std::string adUnitId,
                    LocalAdSize size, AdPosition position);
    ~LocalBannerView();
    LocalBannerView(const LocalBannerView&) = delete;
    LocalBannerView& operator=(const LocalBannerView&) = delete;

    std::function<void()> _onLoaded;
    std::function<void(const std::string& message)> _onFailedToLoad;
    std::function<void(const LocalAdValue& value)> _onPaid;

    void LoadAd();
    void Show();
    void Hide();
    // Docked at that edge, centred.
    void SetPosition(AdPosition position);
    // The top-left corner, in density-independent units from the top-left of the screen.
    void SetPosition(int xDp, int yDp);
    float GetWidthInPixels() const;
    float GetHeightInPixels() const;
    const std::string& AdSourceName() const;
    void Destroy();

    AdFormat Format() const { return _format; }
    bool IsVisible() const { return _visible; }
    bool IsLoaded() const { return _loaded; }
    bool IsDestroyed() const { return _destroyed; }
    int LoadCount() const { return _loads; }
    // The top-left corner in pixels from the top-left of the screen.
    Engine::Vec2 PixelPosition() const;
    // The window strip while there is one, else null.
    LocalBannerStrip* Strip() const;

private:
    static Engine::Task<void> RunLoads(std::weak_ptr<LocalBannerView> view,
                                       std::shared_ptr<LocalAdNetwork> network, AdFormat format,
                                       std::string adUnitId, int reloadMs);
    void OnLoadOutcome(const LocalAdNetwork::LoadOutcome& outcome);
    void Refresh();

    std::shared_ptr<LocalAdNetwork> _network;
    AdFormat _format;
    std::string _adUnitId;
    LocalAdSize _size;
    bool _docked = true;
    AdPosition _dock;
    Engine::Vec2 _positionDp;
    bool _visible = true;
    bool _loaded = false;
    bool _loading = false;
    bool _destroyed = false;
    int _loads = 0;
    Engine::Handle<LocalBannerStrip> _strip;
};

}  // namespace Halvorin
