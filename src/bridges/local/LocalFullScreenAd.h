#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "bridges/local/LocalAdNetwork.h"
#include "bridges/local/LocalAdValue.h"
#include "engine/core/Object.h"
#include "framework/Ads/AdFormat.h"

namespace Halvorin {

class LocalAdPage;

// A loaded full-screen ad of the local ad network. Shown, it opens (and earns its paid value),
// stays up for its duration, grants a rewarded format's reward as the settings say, and closes:
// in a window it is a page of ours that the player closes (a rewarded ad earns only when watched
// to its end); otherwise it closes by itself after its duration. Events come from the main loop;
// a destroyed ad raises none.
class LocalFullScreenAd : public std::enable_shared_from_this<LocalFullScreenAd> {
public:
    LocalFullScreenAd(std::shared_ptr<LocalAdNetwork> network, AdFormat format,
                      std::string adUnitId);
    ~LocalFullScreenAd();
    LocalFullScreenAd(const LocalFullScreenAd&) = delete;
    LocalFullScreenAd& operator=(const LocalFullScreenAd&) = delete;

    // The ad's events; any may be left empty.
    std::function<void()> _onOpened;
    std::function<void(const std::string& message)> _onFailedToShow;
    std::function<void()> _onClosed;
    std::function<void(const LocalAdValue& value)> _onPaid;

    AdFormat Format() const { return _format; }
    const std::string& AdUnitId() const { return _adUnitId; }
    bool IsRewardedFormat() const;
    // False when the settings say so, once shown, and once destroyed.
    bool CanShowAd() const;
    // A rewarded format earns only through the form with a reward callback.
    void Show();
    void Show(std::function<void()> onUserEarnedReward);
    void Destroy();
    bool IsDestroyed() const { return _destroyed; }
    // The ad source name of the adapter that served it; "" when the network has none.
    const std::string& AdSourceName() const;
    // The window page while it is up, else null.
    LocalAdPage* Page() const;

private:
    void Opened();
    void Watched();
    void Closed(bool watched);
    // Raises an event from the main loop, unless the ad is destroyed by then; traced then.
    void Raise(std::string_view step, nlohmann::json details, std::function<void()> event);
    void RaiseReward();
    static Engine::Task<void> CloseAfter(std::weak_ptr<LocalFullScreenAd> ad, int milliseconds);
    static Engine::Task<void> RewardAfter(std::weak_ptr<LocalFullScreenAd> ad, int milliseconds);

    std::shared_ptr<LocalAdNetwork> _network;
    AdFormat _format;
    std::string _adUnitId;
    LocalServiceSettings::AdUnit _unit;
    std::function<void()> _onReward;
    Engine::Handle<LocalAdPage> _page;
    bool _shown = false;
    bool _destroyed = false;
};

}  // namespace Halvorin
