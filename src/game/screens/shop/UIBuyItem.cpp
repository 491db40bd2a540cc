/*
 * Sells one or ten packs of a booster for coins. The opener sets booster, amount and price through
 * setters that redraw their own part of the popup; both buy buttons then lead to Buy. It checks
 * the balance, takes the coins, credits the boosters, refreshes and tracks, and calls
 * claimCallBack last. Bought or refused, the popup then hides.
 */
#include "game/screens/shop/UIBuyItem.h"

#include <cstdint>
#include <limits>
#include <string>

#include "engine/content/Template.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/rewards/RewardCredit.h"
#include "game/rewards/RewardKind.h"
#include "game/screens/shop/UIShop.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

namespace {

// How one booster is presented; the title and icon are resource names without their folders.
struct BoosterLook {
    App::Booster booster;
    const char* title;  // one of kTitles
    const char* icon;   // under "Sprites/UI/Rewards/"
    const char* descriptionKey;
};

// One row for each booster on sale. A title must also stand in UIBuyItem::kTitles, the list from
// which the templates are required at registration.
constexpr BoosterLook kLooks[] = {
    {Booster::BoosterBom, "bomb", "bomb", "item_info_bomb"},
    {Booster::BoosterBullet, "bullet", "bullet", "item_info_bullet"},
    {Booster::BoosterHeart, "heart", "heart", "item_info_heart"},
    {Booster::BoosterShield, "shield", "shield", "item_info_shield"},
    {Booster::BoosterSlow, "slow", "slow", "item_info_slow"},
    {Booster::BoosterSuper, "super", "super", "item_info_super"},
};

// The language's text of `key` with the number in place of "{0}".
std::string WithNumber(const char* key, std::int64_t n) {
    std::string text = ScreenHandler::Text(key);
    // A text without the placeholder is shown unchanged, and only the first "{0}" is replaced.
    if (const auto at = text.find("{0}"); at != std::string::npos)
        text.replace(at, 3, std::to_string(n));
    return text;
}

}  // namespace

void UIBuyItem::Start() {
    // The setters skip a value equal to the current one, so an opener passing the defaults (1 and
    // 500) triggers no redraw; the texts are written here instead.
    UpdateAmount();
    UpdatePrice();
}

void UIBuyItem::Booster(App::Booster value) {
    booster = value;
    const BoosterLook* look = nullptr;
    for (const BoosterLook& l : kLooks) {
        if (l.booster == value) look = &l;
    }
    // A booster without a row is still stored and would be the one bought, but the title, icon and
    // description stay as they were.
    if (!look) return;
    // One title at a time: a booster set again replaces the one placed before.
    if (Engine::GameObject* old = _title.Get()) world().Destroy(old);
    // Cleared so that the handle does not keep the destroyed title when there is no parent to
    // place a new one under.
    _title = nullptr;
    if (Engine::GameObject* parent = bgTop.Get())
        _title = Engine::Instantiate(std::string(kTitleFolder).append(look->title), parent);
    if (auto* image = imageIcon.Get())
        image->SetSprite(std::string("Sprites/UI/Rewards/") + look->icon);
    if (auto* t = textDescription.Get()) t->SetText(ScreenHandler::Text(look->descriptionKey));
}

void UIBuyItem::Amount(int value) {
    if (value == amount) return;
    amount = value;
    UpdateAmount();
}

void UIBuyItem::Price(int value) {
    if (value == price) return;
    price = value;
    UpdatePrice();
}

void UIBuyItem::UpdateAmount() {
    if (auto* t = textAmount.Get()) t->SetText(std::string("x").append(std::to_string(amount)));
}

void UIBuyItem::UpdatePrice() {
    if (auto* t = textBuyOne.Get()) t->SetText(WithNumber("buy_one_for", price));
    // Multiplied in 64 bits: a price of 300000000 gives 3000000000, more than a 32-bit int holds.
    // At the default price it shows 5000.
    if (auto* t = textBuyTen.Get()) t->SetText(WithNumber("buy_ten_for", std::int64_t{10} * price));
}

void UIBuyItem::OnClickBuyOne() {
    Buy(1);
}

void UIBuyItem::OnClickBuyTen() {
    Buy(10);
}

void UIBuyItem::Buy(int packs) {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    // In 64 bits: ten times a large price is past what an int holds, and then past any balance.
    const std::int64_t cost = std::int64_t{packs} * price;
    // The boosters credited, not the packs: ten packs of 3 make 30.
    const std::int64_t count = std::int64_t{packs} * amount;
    // The balance must exceed the cost: at 5000 for ten packs, 5000 coins are refused and 5001
    // leave 1. The limit on count keeps its later cast to int exact.
    if (cost < data->_coin && count <= std::numeric_limits<int>::max()) {
        // Coins go before the credit, and both before AssetsChanged, so that the screens refresh
        // with the final balance and boosters.
        data->_coin -= static_cast<int>(cost);
        RewardCredit::Credit(*data, RewardKind{.coin = false, .gem = false, .booster = booster},
                             static_cast<int>(count));
        ScreenHandler::AssetsChanged();
        ScreenHandler::PlaySound(&ManagerAudio::_buy);
        const int level = data->_currentLevel;
        using namespace Track;
        ManagerFirebase::TrackSoftCurrency(Category::dialog_info_item, level, SinkType::sink_coins,
                                           SourceType::source_not_set, static_cast<int>(cost));
        ManagerFirebase::TrackSoftCurrency(Category::dialog_info_item, level,
                                           SinkType::sink_not_set, SourceType::source_booster,
                                           packs);
        ManagerFirebase::TrackBooster(
            Category::dialog_info_item, level, BoosterResult::booster_buy_done,
            ManagerFirebase::GetBoosterPack(booster), static_cast<int>(count));
        ManagerConversion::TrackBuyBooster(booster);
        ManagerConversion::TrackPurchaseBoosterByCoinsTimes();
        // Runs only after a purchase, once the new amounts are in place, so the opener can read
        // them.
        if (claimCallBack) claimCallBack();
    } else {
        UIShop::CoinsShort("coins\n");
    }
    // Reached after a refusal too; another try means opening the popup again.
    Hide();
}

void UIBuyItem::NotEnoughCoin() {
    UIShop::Open(true, false, false);
}

}  // namespace App
