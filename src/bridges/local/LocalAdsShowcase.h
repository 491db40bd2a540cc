#pragma once

#include <memory>
#include <string>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/Ads/IAdsManager.h"

namespace Halvorin {

// A developer scene's component that puts the local ad network on screen: it builds an ads
// manager over the ad unit ids of the local service settings, shows the banner if asked, and
// shows a full-screen format some seconds (real time) after it starts, and again every so often
// if asked. The last result goes to a text, when there is one.
class LocalAdsShowcase : public Engine::Component {
public:
    std::string _format = "interstitial";  // appOpen, interstitial, rewardedInterstitial, rewarded
    float _showAfter = 1;
    float _showEvery = 0;  // 0: once
    bool _showBanner = true;
    Engine::Handle<Engine::Text> _status;

    static void Fields(Engine::FieldTable<LocalAdsShowcase>& f);

    void Start() override;
    void OnDestroy() override;

    IAdsManager* Manager() const { return _manager.get(); }

private:
    static Engine::Task<void> ShowLoop(Engine::Handle<LocalAdsShowcase> self);
    void SetStatus(const std::string& text);

    std::shared_ptr<IAdsManager> _manager;
};

}  // namespace Halvorin
