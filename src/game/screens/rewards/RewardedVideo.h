#pragma once

#include <functional>
#include <memory>

#include "engine/core/Async.h"
#include "engine/core/Component.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/tracking/Track.h"

namespace App {

// A reward behind a rewarded video: shows the video through the advertising policy and, once it
// has answered, hands the popup whether it was watched to its end. A popup that is gone by then
// (destroyed, or on its way out) hears nothing, so nothing is granted for it. Without a policy,
// or when the policy fails, the answer is "not watched".
class RewardedVideo {
public:
    static void Watch(const std::shared_ptr<IMultiAdsManager>& ads, Engine::Component& popup,
                      Track::Category category, std::function<void(bool watched)> answered);
    // The same for any show that answers whether the reward was earned.
    static void Await(Engine::Task<bool> show, Engine::Component& popup,
                      std::function<void(bool watched)> answered);
    // Whether the popup is still there to take an answer.
    static bool IsThere(const Engine::Component* popup);
};

}  // namespace App
