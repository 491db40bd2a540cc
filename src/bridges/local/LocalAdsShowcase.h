#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "framework/Ads/IAdsManager.h"

namespace Halvorin {

// A developer scene's component that puts the local ad network on screen: it builds an ads
// manager over the ad unit ids of the local service settings, shows the banner if asked, and
// some seconds (real time) after it starts shows the first of its full-screen formats; then, if
// asked, the next one every so often, round and round. The last result goes to a text.
class LocalAdsShowcase : public Engine::Component {
public:
    // appOpen, interstitial, rewardedInterstitial, rewarded
    std::vector<std::string> _formats = {"interstitial"};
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
