#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "framework/Logs/ILogManager.h"
#include "framework/Services/InjectAttribute.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/screens/base/UIBase.h"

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
    // Plays the claim sound of the reward screens.
    static void PlayCollect() {
        if (ManagerAudio* audio = ManagerAudio::Instance())
            audio->PlayAudio(audio->_collect, false);
    }

private:
    std::function<void()> _refreshHome;
};

}  // namespace App
