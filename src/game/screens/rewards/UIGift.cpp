/*
 * Shows the login gift with a plain and a video claim, and locks both while the gift cannot be
 * collected. Start fills in pictures and amounts once, Update follows the remaining time, and
 * Refresh sets the locks. Both claim buttons end in Claim, which checks the manager again before
 * paying, since a video may have run in between.
 */
#include "game/screens/rewards/UIGift.h"

#include <string>

#include "game/rewards/ManagerGift.h"
#include "game/rewards/RewardCredit.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/rewards/RewardReport.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

namespace {
// Both helpers skip a handle that resolves to nothing, so a layout may leave out an icon or a
// label.
void SetSprite(const Engine::Handle<Engine::Image>& image, const std::string& sprite) {
    if (Engine::Image* i = image.Get()) i->SetSprite(sprite);
}
void SetText(const Engine::Handle<Engine::Text>& text, const std::string& value) {
    if (Engine::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

void UIGift::Start() {
    ScreenHandler::ResolveInjection(*this);
    const ManagerGift* manager = ManagerGift::Instance();
    if (!manager) return;
    _type = manager->config.giftType;
    const std::string sprite = "Sprites/UI/Rewards/" + std::string(RewardKind::Of(_type).Word());
    for (const auto* image :
         {&_iconGift, &_iconClaim, &_iconClaimLocked, &_iconAds, &_iconAdsLocked})
        SetSprite(*image, sprite);
    const int amount = manager->GetReward();
    const std::string plain = std::to_string(amount);
    // Uses the same factor as the video claim: a reward of 50 shows 50 on the plain button and 200
    // on the video one.
    const std::string video = std::to_string(RewardCredit::Times(amount, kVideoBonus));
    SetText(_txtClaim, plain);
    SetText(_txtClaimLocked, plain);
    SetText(_txtAds, video);
    SetText(_txtAdsLocked, video);
    Refresh();
}

void UIGift::Refresh() {
    const ManagerGift* manager = ManagerGift::Instance();
    // Without a manager both buttons stay locked.
    const bool locked = !manager || !manager->CanCollect();
    if (Engine::GameObject* lock = _lockClaim.Get()) lock->SetActive(locked);
    if (Engine::GameObject* lock = _lockAds.Get()) lock->SetActive(locked);
}

void UIGift::Update() {
    const ManagerGift* manager = ManagerGift::Instance();
    // Without a manager there is nothing to wait for, so the time layer is hidden.
    const std::int64_t remain = manager ? manager->RemainTimeGift() : 0;
    if (remain > 0) {
        _waiting = true;
        if (Engine::GameObject* layer = _timeLayer.Get()) layer->SetActive(true);
        // Update runs each frame, so the text is rebuilt only when the remaining time has changed.
        if (remain != _shownTime) {
            _shownTime = remain;
            SetText(_txtTime, RewardScreenText::Timer(remain));
        }
        return;
    }
    if (Engine::GameObject* layer = _timeLayer.Get()) layer->SetActive(false);
    // Once, when the wait is over.
    if (_waiting) {
        // Cleared first, so the locks are redrawn once per wait and not in every later frame.
        _waiting = false;
        Refresh();
    }
}

void UIGift::OnClickClaim() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_gift, "claim");
    Claim(1);
}

void UIGift::OnClickClaimAds() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_gift, "claim ads");
    const ManagerGift* manager = ManagerGift::Instance();
    // Checked before the video, so nobody watches one for a gift that cannot be paid out.
    if (_claimed || !manager || !manager->CanCollect()) return;
    AfterVideo(Track::Category::dialog_gift, [this] { Claim(kVideoBonus); });
}

void UIGift::OnClickOutSide() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_gift, "exit");
    Hide();
}

void UIGift::Claim(int bonus) {
    ManagerGift* manager = ManagerGift::Instance();
    // Repeated here because the plain button does not check, and the state may have changed during
    // a video.
    if (_claimed || !manager || !manager->CanCollect()) return;
    _claimed = true;
    PlayCollect();
    // Read before the claim so the report gets the reward without the bonus; the message below
    // shows the credited amount instead.
    const int base = manager->GetReward();
    const int credited = manager->Claim(bonus);  // credits, stamps the claim and saves
    RewardReport::Claim(Track::Category::dialog_gift, RewardKind::Of(_type), base, bonus);
    if (bonus > 1) {
        ManagerConversion::TrackClaimAdsLoginGift();
    } else {
        ManagerConversion::TrackClaimLoginGift();
    }
    RewardScreenText::ShowMessage(RewardScreenText::ClaimMessage(credited, NameOf(_type)));
    // Runs after the credit and the message but before the popup hides.
    if (claimCallback) claimCallback();
    Hide();
}

}  // namespace App
