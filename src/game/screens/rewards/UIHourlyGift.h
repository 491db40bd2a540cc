#pragma once

#include <cstdint>
#include <vector>

#include "engine/content/Fields.h"
#include "game/screens/rewards/UIHourlyGiftItem.h"
#include "game/screens/rewards/UIRewardPopup.h"

namespace App {

// The hourly gift ladder: the first step is free and opens a three-hour window, in which each
// later step is claimed after a rewarded video watched to its end. The window's countdown runs
// on screen; when it runs out the ladder starts again.
class UIHourlyGift : public UIRewardPopup<UIHourlyGift> {
public:
    std::vector<Engine::Handle<UIHourlyGiftItem>> _items;  // one per step, in order
    Engine::Handle<Engine::GameObject> _btnClaim;          // the free first step
    Engine::Handle<Engine::GameObject> _btnClaimAds;       // the later steps
    Engine::Handle<Engine::GameObject> _lock;              // over the buttons while nothing is open
    Engine::Handle<Engine::GameObject> _timer;             // shown while the window is open
    Engine::Handle<Engine::Text> _txtTimer;

    void Start() override;
    void Update() override;
    // Restarts a ladder whose window has passed, takes the countdown, redraws.
    void Refresh() override;

    void OnClickClaim();
    void OnClickClaimAds();

    static void Fields(Engine::FieldTable<UIHourlyGift>& f) {
        f.Field("_items", &UIHourlyGift::_items)
            .Field("_btnClaim", &UIHourlyGift::_btnClaim)
            .Field("_btnClaimAds", &UIHourlyGift::_btnClaimAds)
            .Field("_lock", &UIHourlyGift::_lock)
            .Field("_timer", &UIHourlyGift::_timer)
            .Field("_txtTimer", &UIHourlyGift::_txtTimer);
    }
    static void Handlers(Engine::HandlerTable<UIHourlyGift>& h) {
        h.Base<UIBase<UIHourlyGift>>()
            .Method("OnClickClaim", &UIHourlyGift::OnClickClaim)
            .Method("OnClickClaimAds", &UIHourlyGift::OnClickClaimAds);
    }

private:
    void Claim(bool byVideo);
    void ShowTimer();

    std::int64_t _countdown = 0;  // seconds of the window left, counted down on screen
    float _countTime = 0;         // frame time gathered towards the next second
    std::int64_t _shownCountdown = -1;
    bool _windowEnded = false;  // the window's end was handled, until the next claim
};

}  // namespace App
