/*
 * Drives the reward gallery from its button handlers. The popup buttons share one helper that
 * fetches a popup and activates it, while the two offer buttons pass a callback that writes the
 * outcome to the status line. The remaining buttons act directly on the clock, the saved coins or
 * the language.
 */
#include "game/screens/gallery/RewardsGallery.h"

#include <string>

#include "engine/platform/WallClock.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/RewardCredit.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/intro/UIIntroScreen.h"
#include "game/screens/rewards/RewardScreenText.h"
#include "game/screens/rewards/UIDailyGift.h"
#include "game/screens/rewards/UIGift.h"
#include "game/screens/rewards/UIHourlyGift.h"
#include "game/screens/rewards/UILuckyWheel.h"

namespace App {

namespace {

// Shows a popup, whether it is new or was dimmed.
template <class T>
void Open() {
    // Activating covers both cases, and a null instance opens nothing.
    if (T* popup = UIBase<T>::GetInstance()) popup->gameObject().SetActive(true);
}

}  // namespace

void RewardsGallery::Start() {
    // Called for its effect of bringing up the currency bar; the returned pointer is not needed.
    UIBase<UITopAssets>::GetInstance();
}

void RewardsGallery::OnClickDailyGift() {
    Open<UIDailyGift>();
}

void RewardsGallery::OnClickHourlyGift() {
    Open<UIHourlyGift>();
}

void RewardsGallery::OnClickLuckyWheel() {
    Open<UILuckyWheel>();
}

void RewardsGallery::OnClickGift() {
    Open<UIGift>();
}

void RewardsGallery::OnClickIntroPlay() {
    // The callback captures a handle and not the bare pointer, so a result that arrives after the
    // gallery is gone is dropped.
    Engine::Handle<RewardsGallery> self = this;
    UIIntroScreen::Offer(RewardInterstitialPopupType::Play, false,
                         RewardScreenText::Get("intro_description_play"), [self](Result result) {
                             if (RewardsGallery* gallery = self.Get())
                                 gallery->Status("Offer: " + std::string(NameOf(result)));
                         });
}

void RewardsGallery::OnClickIntroWin() {
    // Held by handle for the same reason as in OnClickIntroPlay.
    Engine::Handle<RewardsGallery> self = this;
    UIIntroScreen::Offer(RewardInterstitialPopupType::Win, true,
                         RewardScreenText::Get("intro_description_win"), [self](Result result) {
                             if (RewardsGallery* gallery = self.Get())
                                 gallery->Status("Offer: " + std::string(NameOf(result)));
                         });
}

void RewardsGallery::OnClickAddHours(int hours) {
    // The cast comes before the multiplication, so the seconds are computed in 64 bits and a large
    // hour count cannot overflow int. 24 hours add 86400.
    Engine::WallClock::Add(static_cast<std::int64_t>(hours) * 3600);
    Status("Clock +" + std::to_string(hours) + " h");
}

void RewardsGallery::OnClickAddCoins(int amount) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    // The balance changes before the change is announced, so a listener that reads it then gets
    // the new total; saving comes last. With no ManagerData the press does nothing.
    data->_coin += amount;
    RewardCredit::AssetsChanged();
    data->Save();
}

void RewardsGallery::OnClickLanguage() {
    if (ManagerLanguage* language = ManagerLanguage::Instance()) language->ChangeLanguage();
}

void RewardsGallery::Status(const std::string& text) {
    if (Engine::Text* status = _status.Get()) status->SetText(text);
}

}  // namespace App
