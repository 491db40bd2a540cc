/*
 * Handlers for the shop test scene, which fill each purchase popup with fixed sample values or
 * open a screen directly. The coin and gem buttons share one helper, which credits through
 * RewardCredit and then announces the change.
 */
#include "game/screens/gallery/ShopGallery.h"

#include "engine/content/Scenes.h"
#include "engine/core/Log.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/RewardCredit.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/common/UITopAssets.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUnlock.h"

namespace App {

namespace {
// Exactly one currency flag is set: Add(false, 50) builds a reward with gem true and coin false,
// for an amount of 50.
void Add(bool coin, int amount) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    RewardCredit::Credit(*data, RewardKind{.coin = coin, .gem = !coin, .booster = std::nullopt},
                         amount);
    ScreenHandler::AssetsChanged();
}
}  // namespace

void ShopGallery::Start() {
    UIBase<UITopAssets>::GetInstance();
}

void ShopGallery::OnClickUpgrade() {
    Engine::Scenes::LoadScene("UpgradeScene");
}

void ShopGallery::OnClickUnlock() {
    // The ship, amount and price are set before activation, so the popup already holds them when
    // it appears.
    if (UIUnlock* unlock = UIBase<UIUnlock>::GetInstance()) {
        unlock->ShipType(ShipType::Thunder);
        unlock->Amount(1);
        unlock->Price(6000);
        unlock->gameObject().SetActive(true);
    }
}

void ShopGallery::OnClickBuyItem(const std::string& boosterName) {
    const std::optional<Booster> booster = ParseBooster(boosterName);
    // The name is free text from the button, so one that does not parse is logged and stops here,
    // before any popup is fetched.
    if (!booster) {
        Engine::Log::Error("The gallery has no booster \"" + boosterName + "\"");
        return;
    }
    if (UIBuyItem* buy = UIBase<UIBuyItem>::GetInstance()) {
        buy->Booster(*booster);
        buy->Amount(1);
        buy->Price(500);
        buy->gameObject().SetActive(true);
    }
}

void ShopGallery::OnClickShop(const std::string& tab) {
    // Exact, case-sensitive matches: "gem" gives false, true, false, and an unknown name gives
    // three false flags.
    UIShop::Open(tab == "coin", tab == "gem", tab == "booster");
}

void ShopGallery::OnClickSettings() {
    // This popup comes from the scene through the `_settings` field, not from GetInstance like the
    // others.
    if (Engine::GameObject* settings = _settings.Get()) settings->SetActive(true);
}

void ShopGallery::OnClickRating() {
    if (UIRating* rating = UIBase<UIRating>::GetInstance()) rating->gameObject().SetActive(true);
}

void ShopGallery::OnClickLanguage() {
    if (ManagerLanguage* language = ManagerLanguage::Instance()) language->ChangeLanguage();
}

void ShopGallery::OnClickAddCoins(int amount) {
    Add(true, amount);
}

void ShopGallery::OnClickAddGems(int amount) {
    Add(false, amount);
}

}  // namespace App
