#pragma once

#include <functional>

#include "engine/content/Fields.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/DailyGiftType.h"
#include "game/screens/rewards/UIRewardPopup.h"

namespace App {

// The daily gift's reward popup: today's reward turning in its light, claimed as it is or,
// after a rewarded video watched to its end, doubled. Tapping outside claims it as it is. It
// claims once: the day is marked collected together with the credit, so a stop in between can
// neither lose the reward nor give it twice.
class UIDailyGiftInfo : public UIRewardPopup<UIDailyGiftInfo> {
public:
    static constexpr int kVideoBonus = 2;
    static constexpr float kTurnDegrees = 179;
    static constexpr float kTurnSeconds = 5;

    Engine::Handle<Engine::GameObject> _background;  // the light behind the reward, turning
    Engine::Handle<Engine::Image> _icon;
    Engine::Handle<Engine::Text> _txtAmount;

    // Opens the popup with today's reward; `claimed` runs once it is claimed.
    static UIDailyGiftInfo* Open(int amount, DailyGiftType type, std::function<void()> claimed);
    void Show(int amount, DailyGiftType type, std::function<void()> claimed);

    void OnClickClaim();
    void OnClickClaimAds();
    void OnClickOutSide() override;

    void Start() override;
    void OnDestroy() override;

    static void Fields(Engine::FieldTable<UIDailyGiftInfo>& f) {
        f.Field("_background", &UIDailyGiftInfo::_background)
            .Field("_icon", &UIDailyGiftInfo::_icon)
            .Field("_txtAmount", &UIDailyGiftInfo::_txtAmount);
    }
    static void Handlers(Engine::HandlerTable<UIDailyGiftInfo>& h) {
        h.Base<UIBase<UIDailyGiftInfo>>()
            .Method("OnClickClaim", &UIDailyGiftInfo::OnClickClaim)
            .Method("OnClickClaimAds", &UIDailyGiftInfo::OnClickClaimAds);
    }

private:
    void Claim(int bonus);

    int _amount = 0;
    DailyGiftType _type = DailyGiftType::Coin;
    std::function<void()> _claimCallback;
    bool _claimed = false;
    Engine::Tween _turn;
};

}  // namespace App
