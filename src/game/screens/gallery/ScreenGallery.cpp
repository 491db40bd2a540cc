/*
 * Test-scene button handlers that each fetch a shared widget or manager, do nothing when the
 * lookup gives null, and otherwise show, toggle or call it. Labels go through ScreenHandler::Text,
 * while the currency words stay literal.
 */
#include "game/screens/gallery/ScreenGallery.h"

#include <string>

#include "game/battle/effects/ManagerEffect.h"
#include "game/core/ManagerEvents.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/progress/TitleKey.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UIInfoBooster.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/seams/ShopTabs.h"

namespace App {

void ScreenGallery::Start() {
    // The result is dropped because the lookup itself brings the currency bar up.
    UIBase<UITopAssets>::GetInstance();
}

// The callbacks are, in order, for Yes, No and OK. Yes opens the shop tab; No gets an empty
// callback, and OK gets nullptr.
void ScreenGallery::OnClickConfirm() {
    UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();
    if (!confirm) return;
    // As the screens ask when coins run short (the currency word is not translated).
    confirm->Show(
        ScreenHandler::Text(TitleKey::OutOf) + "coins\n" + ScreenHandler::Text(TitleKey::BuyMore),
        [] { Seams::ShopTabs::ShowTab(true, false, false); }, [] {}, nullptr);
}

// Only the OK callback is given, and it does nothing. The message is text alone: no coins are
// credited.
void ScreenGallery::OnClickReward() {
    UIConfirm* confirm = UIBase<UIConfirm>::GetInstance();
    if (!confirm) return;
    confirm->Show(ScreenHandler::Text(TitleKey::YouGot) + "500 coins", nullptr, nullptr, [] {});
}

void ScreenGallery::OnClickBoosters() {
    if (UIInfoBooster* info = UIBase<UIInfoBooster>::GetInstance())
        info->gameObject().SetActive(true);
}

void ScreenGallery::OnClickWarning() {
    ManagerEffect* effect = ManagerEffect::Instance();
    if (effect && effect->isWarning) effect->ShowWarning();
}

void ScreenGallery::OnClickTopAssets() {
    if (UITopAssets* top = UIBase<UITopAssets>::GetInstance())
        top->gameObject().SetActive(!top->gameObject().activeSelf());
}

void ScreenGallery::OnClickLanguage() {
    if (ManagerLanguage* language = ManagerLanguage::Instance()) language->ChangeLanguage();
}

void ScreenGallery::OnClickAddCoins(int amount) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    data->_coin += amount;
    // Announced after the write, so a display that refreshes from it reads the new total.
    ScreenHandler::AssetsChanged();
}

}  // namespace App
