#pragma once

#include <cstdint>
#include <functional>

#include "engine/content/Fields.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/GiftType.h"
#include "game/screens/rewards/UIRewardPopup.h"

namespace App {

// The login gift: its reward as it is, or four times it after a rewarded video watched to its
// end; both locked, with the time left, until the gift can be collected again. It claims once;
// tapping outside closes it without a claim.
class UIGift : public UIRewardPopup<UIGift> {
public:
    static constexpr int kVideoBonus = 4;

    Engine::Handle<Engine::Image> _iconGift;
    Engine::Handle<Engine::Image> _iconClaim;
    Engine::Handle<Engine::Image> _iconClaimLocked;
    Engine::Handle<Engine::Image> _iconAds;
    Engine::Handle<Engine::Image> _iconAdsLocked;
    Engine::Handle<Engine::Text> _txtClaim;  // the reward
    Engine::Handle<Engine::Text> _txtClaimLocked;
    Engine::Handle<Engine::Text> _txtAds;  // four times the reward
    Engine::Handle<Engine::Text> _txtAdsLocked;
    Engine::Handle<Engine::GameObject> _lockClaim;  // shown while the gift cannot be collected
    Engine::Handle<Engine::GameObject> _lockAds;
    Engine::Handle<Engine::GameObject> _timeLayer;  // shown while the gift waits
    Engine::Handle<Engine::Text> _txtTime;

    // Run after the gift has been claimed (the home screen goes on with its own offers).
    std::function<void()> claimCallback;

    void Start() override;
    void Update() override;
    // The locks follow whether the gift can be collected.
    void Refresh() override;

    void OnClickClaim();
    void OnClickClaimAds();
    void OnClickOutSide() override;

    static void Fields(Engine::FieldTable<UIGift>& f) {
        f.Field("_iconGift", &UIGift::_iconGift)
            .Field("_iconClaim", &UIGift::_iconClaim)
            .Field("_iconClaimLocked", &UIGift::_iconClaimLocked)
            .Field("_iconAds", &UIGift::_iconAds)
            .Field("_iconAdsLocked", &UIGift::_iconAdsLocked)
            .Field("_txtClaim", &UIGift::_txtClaim)
            .Field("_txtClaimLocked", &UIGift::_txtClaimLocked)
            .Field("_txtAds", &UIGift::_txtAds)
            .Field("_txtAdsLocked", &UIGift::_txtAdsLocked)
            .Field("_lockClaim", &UIGift::_lockClaim)
            .Field("_lockAds", &UIGift::_lockAds)
            .Field("_timeLayer", &UIGift::_timeLayer)
            .Field("_txtTime", &UIGift::_txtTime);
    }
    static void Handlers(Engine::HandlerTable<UIGift>& h) {
        h.Base<UIBase<UIGift>>()
            .Method("OnClickClaim", &UIGift::OnClickClaim)
            .Method("OnClickClaimAds", &UIGift::OnClickClaimAds);
    }

private:
    void Claim(int bonus);

    GiftType _type = GiftType::Coin;
    bool _claimed = false;
    bool _waiting = false;  // the time layer was shown in the last frame
    std::int64_t _shownTime = -1;
};

}  // namespace App
