/*
 * Runs the gift ladder on screen: Refresh copies the manager's state into buttons, items and a
 * local countdown, and Update counts that down frame by frame. The first step goes through the
 * plain button, later ones through a video, and both meet in Claim. When the countdown reaches
 * zero, Update ends the window in the manager once and redraws.
 */
#include "game/screens/rewards/UIHourlyGift.h"

#include "engine/core/World.h"
#include "game/rewards/ManagerHourlyGift.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/rewards/RewardReport.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/tracking/ManagerConversion.h"

namespace App {

void UIHourlyGift::Start() {
    ScreenHandler::ResolveInjection(*this);
    Started();
}

void UIHourlyGift::Refresh() {
    ManagerHourlyGift* manager = ManagerHourlyGift::Instance();
    if (!manager) return;
    manager->Refresh();
    // Replaces the local countdown with the manager's value, so any drift from frame counting ends
    // at each redraw.
    _countdown = manager->RemainTimeHourlyGift();
    _countTime = 0;
    const auto& steps = manager->HourlyGift();
    const int current = manager->GetCurrentIndex();
    const bool can = manager->CanCollect();
    // Only one of the two buttons is shown: the plain one at step 0, the video one at later steps.
    if (Engine::GameObject* b = _btnClaim.Get()) b->SetActive(current == 0);
    if (Engine::GameObject* b = _btnClaimAds.Get()) b->SetActive(current != 0);
    if (Engine::GameObject* lock = _lock.Get()) lock->SetActive(!can);
    for (std::size_t i = 0; i < _items.size(); ++i) {
        UIHourlyGiftItem* item = _items[i].Get();
        if (!item) continue;
        const bool used = i < steps.size();
        item->gameObject().SetActive(used);
        if (!used) continue;
        item->SetType(steps[i].type);
        item->SetAmount(steps[i].amount);
        const int index = static_cast<int>(i);
        // With current at 2, steps 0 and 1 are collected; step 2 is highlighted while it can be
        // claimed and counts as collected otherwise.
        item->SetIsCollected(index < current || (index == current && !can));
        item->SetIsHighlighted(index == current && can);
    }
}

void UIHourlyGift::Update() {
    if (_countdown > 0) {
        if (Engine::GameObject* timer = _timer.Get()) timer->SetActive(true);
        ShowTimer();
        _countTime += world().time().deltaTime;
        if (_countTime > 1) {
            // The rest is carried over: 0.98 gathered plus a frame of 0.05 gives 1.03, which takes
            // one second off and leaves 0.03.
            _countTime -= 1;
            --_countdown;
        }
        return;
    }
    if (Engine::GameObject* timer = _timer.Get()) timer->SetActive(false);
    if (_windowEnded) return;
    // Set before the redraw so the end is handled once. A popup opened with no time left also
    // passes here, in its first frame.
    _windowEnded = true;
    if (ManagerHourlyGift* manager = ManagerHourlyGift::Instance()) manager->EndWindow();
    Refresh();
}

void UIHourlyGift::ShowTimer() {
    if (_countdown == _shownCountdown) return;  // the text changes once a second
    _shownCountdown = _countdown;
    if (Engine::Text* text = _txtTimer.Get()) text->SetText(RewardScreenText::Timer(_countdown));
}

void UIHourlyGift::OnClickClaim() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_hourly_gift, "claim");
    const ManagerHourlyGift* manager = ManagerHourlyGift::Instance();
    // Step 0 alone is free; a tap at a later step is ignored here and has to come through the
    // video button.
    if (!manager || !manager->CanCollect() || manager->GetCurrentIndex() != 0) return;
    ManagerConversion::TrackClaimHourlGiftNoAd();
    Claim(false);
}

void UIHourlyGift::OnClickClaimAds() {
    ScreenHandler::Click(_logManager, Track::Category::dialog_hourly_gift, "claim ads");
    const ManagerHourlyGift* manager = ManagerHourlyGift::Instance();
    // The counterpart of the plain check: step 0 never asks for a video.
    if (!manager || !manager->CanCollect() || manager->GetCurrentIndex() == 0) return;
    AfterVideo(Track::Category::dialog_hourly_gift, [this] {
        // Runs only after a watched video, so an abandoned one is not counted as a claim.
        ManagerConversion::TrackClaimHourlGiftWithAd();
        Claim(true);
    });
}

void UIHourlyGift::Claim(bool byVideo) {
    ManagerHourlyGift* manager = ManagerHourlyGift::Instance();
    if (!manager) return;
    PlayCollect();
    const auto step = manager->Claim();  // credits, raises UpdateAssets and saves
    // The manager decides whether a step is paid; without one there is no report, message or
    // redraw.
    if (!step) return;
    const RewardKind kind = RewardKind::Of(step->type);
    // Steps have no multiplier, so the bonus is 1 even after a video.
    RewardReport::Claim(Track::Category::dialog_hourly_gift, kind, step->amount, 1);
    if (byVideo && kind.IsCurrency()) ManagerConversion::TrackWatchAdSoftCurrency();
    RewardScreenText::ShowMessage(RewardScreenText::ClaimMessage(step->amount, NameOf(step->type)));
    // Allows the end of the window to be handled again; Refresh then loads the countdown that
    // belongs to the new state.
    _windowEnded = false;
    Refresh();
}

}  // namespace App
