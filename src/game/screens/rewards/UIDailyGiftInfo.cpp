/*
 * Shows one daily reward and credits it at most once. Open passes the reward to Show, which stores
 * it for the later claim. The plain button, a tap outside and a watched video all lead to Claim,
 * differing only in the bonus. Claim asks the manager again whether the gift can be collected,
 * pays, reports, runs the callback and hides the popup.
 */
#include "game/screens/rewards/UIDailyGiftInfo.h"

#include <string>
#include <utility>

#include "game/progress/ManagerData.h"
#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/RewardCredit.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/rewards/RewardReport.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

UIDailyGiftInfo* UIDailyGiftInfo::Open(int amount, DailyGiftType type,
                                       std::function<void()> claimed) {
    UIDailyGiftInfo* popup = GetInstance();
    if (popup) popup->Show(amount, type, std::move(claimed));
    return popup;
}

void UIDailyGiftInfo::Show(int amount, DailyGiftType type, std::function<void()> claimed) {
    _amount = amount;
    _type = type;
    // Kept until Claim has paid, so the board redraws from the new state.
    _claimCallback = std::move(claimed);
    if (Engine::Text* text = _txtAmount.Get()) text->SetText(std::to_string(amount));
    if (Engine::Image* icon = _icon.Get())
        icon->SetSprite("Sprites/UI/Rewards/" + std::string(RewardKind::Of(type).Word()));
    gameObject().SetActive(true);
}

void UIDailyGiftInfo::Start() {
    ScreenHandler::ResolveInjection(*this);
    if (Engine::GameObject* light = _background.Get()) {
        // Linear easing and endless loops keep the turn at an even speed until OnDestroy kills it.
        _turn = Engine::Tween::LocalRotate(*light, kTurnDegrees, kTurnSeconds,
                                           Engine::RotateMode::Beyond360)
                    .SetEase(Engine::Ease::Linear)
                    .SetLoops(-1);
    }
}

void UIDailyGiftInfo::OnDestroy() {
    // The tween loops without end, so it is stopped before the popup goes.
    _turn.Kill();
    UIRewardPopup::OnDestroy();
}

void UIDailyGiftInfo::OnClickClaim() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_daily_gift, "claim");
    Claim(1);
}

void UIDailyGiftInfo::OnClickClaimAds() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_daily_gift, "claim ads");
    // No video is started for a reward that has already been claimed.
    if (_claimed) return;
    // The bonus belongs to this video's answer alone: one that is not watched leaves the next
    // plain claim as it is.
    AfterVideo(Track::Category::dialog_daily_gift, [this] { Claim(kVideoBonus); });
}

void UIDailyGiftInfo::OnClickOutSide() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_daily_gift, "exit");
    Claim(1);
}

void UIDailyGiftInfo::Claim(int bonus) {
    if (_claimed) return;
    // Set before any work, so another tap or a late video answer finds it taken.
    _claimed = true;
    ManagerData* data = ManagerData::Instance();
    ManagerDailyGift* manager = ManagerDailyGift::Instance();
    if (data && manager && manager->CanCollect()) {
        const RewardKind kind = RewardKind::Of(_type);
        // With an amount of 50, a bonus of 2 credits 100 and a bonus of 1 credits 50.
        const int credited = RewardCredit::Times(_amount, bonus);
        RewardCredit::Credit(*data, kind, credited);
        manager->Collect();  // marks the day and saves the credit with it
        RewardCredit::AssetsChanged();
        // The report gets the amount before the bonus, and the bonus beside it.
        RewardReport::Claim(Track::Category::dialog_daily_gift, kind, _amount, bonus);
        if (bonus > 1) {
            ManagerConversion::TrackClaimDailyGiftWithAd();
        } else {
            ManagerConversion::TrackClaimDailyGiftNoAd();
        }
        RewardScreenText::ShowMessage(RewardScreenText::ClaimMessage(credited, NameOf(_type)));
        if (_claimCallback) _claimCallback();
    }
    // Also reached when the gift could not be collected: the popup closes without a credit.
    Hide();
}

}  // namespace App
