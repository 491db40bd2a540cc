#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/screens/base/UIBase.h"
#include "game/screens/rewards/RewardedVideo.h"
#include "game/tracking/Track.h"

namespace App {

// The base of the reward popups (daily gift board and its reward, hourly gift, lucky wheel,
// login gift): the popup sounds, the services they inject, and the home screen's wish to hear
// when a board closes (its red markers follow what can be claimed).
template <class T>
class UIRewardPopup : public UIBase<T> {
public:
    std::shared_ptr<Halvorin::ILogManager> _logManager;
    std::shared_ptr<IMultiAdsManager> _multiAdsManager;

    // Run each time the popup is hidden (dimmed or closed); the home screen refreshes its
    // markers there.
    void SetHome(std::function<void()> refreshMarkers) { _refreshHome = std::move(refreshMarkers); }

    // Redraws from the reward's manager; the boards do it each time they are shown again.
    virtual void Refresh() {}

    void OnEnable() override {
        UIBase<T>::OnEnable();
        // Shown again after being dimmed: clocks and days may have moved meanwhile.
        if (_started) Refresh();
    }
    void OnDisable() override {
        UIBase<T>::OnDisable();
        if (_refreshHome) _refreshHome();
    }
    void PlayEnableAudio() override {
        if (ManagerAudio* audio = ManagerAudio::Instance())
            audio->PlayAudio(audio->_showPopup, false);
    }
    void PlayDisableAudio() override {
        if (ManagerAudio* audio = ManagerAudio::Instance())
            audio->PlayAudio(audio->_closePopup, false);
    }

    static auto InjectedMembers() {
        // The policy first: a lookup that fails stops the filling, and the log manager is the
        // one a screen can do without.
        return Halvorin::InjectAttribute::Members(&UIRewardPopup::_multiAdsManager,
                                                  &UIRewardPopup::_logManager);
    }

protected:
    // The end of a popup's first start: from now on each showing refreshes it.
    void Started() {
        _started = true;
        Refresh();
    }
    // Shows a rewarded video for `category` and runs `watched` once it was watched to its end,
    // if the popup is still there then. One video at a time: a tap while one plays does nothing.
    void AfterVideo(Track::Category category, std::function<void()> watched) {
        if (_videoPending) return;
        _videoPending = true;
        RewardedVideo::Watch(_multiAdsManager, *this, category,
                             [this, watched = std::move(watched)](bool completed) {
                                 _videoPending = false;
                                 if (completed) watched();
                             });
    }

    // Plays the claim sound of the reward screens.
    static void PlayCollect() {
        if (ManagerAudio* audio = ManagerAudio::Instance())
            audio->PlayAudio(audio->_collect, false);
    }

private:
    std::function<void()> _refreshHome;
    bool _started = false;
    bool _videoPending = false;
};

}  // namespace App
