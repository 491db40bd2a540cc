/*
 * Bridges an awaitable ad show to a plain callback. Watch gets the task from the ads manager,
 * Await hands it to a coroutine, and the coroutine calls back once the show has finished.
 */
#include "game/screens/rewards/RewardedVideo.h"

#include <exception>
#include <string>
#include <utility>

#include "engine/core/Async.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace App {

namespace {

Engine::Task<void> AwaitThenAnswer(Engine::Task<bool> show, Engine::Handle<Engine::Component> popup,
                                   std::function<void(bool)> answered) {
    // Stays false when the show throws, so a failed ad still answers.
    bool watched = false;
    try {
        watched = co_await show;
    } catch (const std::exception& e) {
        Engine::Log::Error(std::string("A rewarded ad failed: ") + e.what() +
                           "; nothing is granted");
    }
    // The popup may have gone during the wait, so the handle is looked up only now.
    if (RewardedVideo::IsThere(popup.Get())) answered(watched);
}

}  // namespace

bool RewardedVideo::IsThere(const Engine::Component* popup) {
    return popup && !popup->gameObject().IsDestroyRequested();
}

void RewardedVideo::Watch(const std::shared_ptr<IMultiAdsManager>& ads, Engine::Component& popup,
                          Track::Category category, std::function<void(bool)> answered) {
    if (!ads) {
        // Answers before Watch returns, as there is no show to wait for.
        answered(false);
        return;
    }
    Await(ads->ShowRewardedVideoAd(category), popup, std::move(answered));
}

void RewardedVideo::Await(Engine::Task<bool> show, Engine::Component& popup,
                          std::function<void(bool)> answered) {
    AwaitThenAnswer(std::move(show), &popup, std::move(answered));
}

}  // namespace App
