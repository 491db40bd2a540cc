#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "bridges/admob/IAdMobAdListener.h"
#include "bridges/local/LocalAdNetwork.h"
#include "bridges/local/LocalFullScreenAd.h"
#include "framework/Ads/IFullScreenAdBridge.h"

namespace Halvorin::Internal {

// What the four full-screen network bridges share: one loaded ad at a time, a show that waits
// for the ad's own events, and revenue reported to the listener. The formats differ in how they
// load, how they show and what closing means (see the derived classes).
class AdMobFullScreenAdBridge : public IFullScreenAdBridge {
public:
    // The listener outlives the bridge.
    AdMobFullScreenAdBridge(std::string id, IAdMobAdListener& listener,
                            std::shared_ptr<LocalAdNetwork> network);
    ~AdMobFullScreenAdBridge() override;
    AdMobFullScreenAdBridge(const AdMobFullScreenAdBridge&) = delete;
    AdMobFullScreenAdBridge& operator=(const AdMobFullScreenAdBridge&) = delete;

    void Initialize() override {}
    bool IsLoaded() const override { return _ad != nullptr; }
    // Destroys the ad held, then loads a new one: (loaded, the error's message or "").
    Engine::Task<std::pair<bool, std::string>> Load() override;
    // (Failed, "Failed to show") when the network says the ad cannot be shown; otherwise what
    // the ad's events answer.
    Engine::Task<AdShowResult> Show() override;
    void Dispose() override;

    virtual AdFormat Format() const = 0;

protected:
    virtual void RequestAd(LocalAdNetwork::LoadCallback callback);
    virtual void ShowAd(LocalFullScreenAd& ad) { ad.Show(); }
    virtual void OnShowStarting() {}
    virtual void OnContentOpened() {}
    // A plain close completes the show.
    virtual void OnContentClosed() { Complete({AdResult::Completed, ""}); }
    // Completes the pending show, if there is one.
    void Complete(const AdShowResult& result);
    void Subscribe(LocalFullScreenAd& ad);

    std::string _id;
    IAdMobAdListener& _listener;
    std::shared_ptr<LocalAdNetwork> _network;
    std::shared_ptr<LocalFullScreenAd> _ad;
    std::optional<Engine::CompletionSource<AdShowResult>> _tcs;
    // Expires with the bridge, so that an ad event or a wait ending later touches nothing.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

}  // namespace Halvorin::Internal
