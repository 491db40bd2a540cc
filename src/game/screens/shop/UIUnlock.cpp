/*
 * Sells one ship for coins. The setters redraw what they change, and Start draws the values in
 * force at that time. OnClaim looks the ship up in ManagerData, then unlocks it and charges the
 * price, or hands a short balance to the shop's not-enough dialog, and hides the popup after any
 * of these outcomes.
 */
#include "game/screens/shop/UIUnlock.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"
#include "game/screens/shop/UIShop.h"
#include "game/tracking/ManagerFirebase.h"

namespace App {

void UIUnlock::Start() {
    if (auto* t = textQuestion.Get()) t->SetText(ScreenHandler::Text("unlock_question"));
    UpdateIcon();
    UpdateAmount();
    UpdatePrice();
}

// Inside this class ShipType names the method, so the type has to be written App::ShipType.
void UIUnlock::ShipType(App::ShipType value) {
    shipType = value;
    UpdateIcon();
}

void UIUnlock::Amount(int value) {
    if (value == amount) return;
    amount = value;
    UpdateAmount();
}

void UIUnlock::Price(int value) {
    if (value == price) return;
    price = value;
    UpdatePrice();
}

void UIUnlock::UpdateIcon() {
    if (auto* image = imageIcon.Get())
        image->SetSprite("Sprites/UI/Booster/Icon_" + std::string(ShipTypeName(shipType)));
}

void UIUnlock::UpdateAmount() {
    if (auto* t = textAmount.Get()) t->SetText(std::string("x").append(std::to_string(amount)));
}

void UIUnlock::UpdatePrice() {
    if (auto* t = textPrice.Get()) t->SetText(std::to_string(price));
}

void UIUnlock::OnClaim() {
    ManagerData* data = ManagerData::Instance();
    if (!data) return;
    auto ship = std::find_if(data->_shipData.begin(), data->_shipData.end(),
                             [this](const ShipData& s) { return s._shipType == shipType; });
    if (ship == data->_shipData.end()) {
        // Coins for a ship the table does not hold would buy nothing (or another ship).
        Engine::Log::Error("Cannot unlock " + std::string(ShipTypeName(shipType)) +
                           ": the ship table has no such ship");
    } else if (data->_coin > price) {
        // The iterator points into _shipData, so this unlocks the stored ship and not a copy. The
        // balance test is strict: at price 6000, 6000 coins are refused and 6001 leave 1.
        ship->_lockShip = false;
        data->_coin -= price;
        ScreenHandler::AssetsChanged();
        ScreenHandler::PlaySound(&ManagerAudio::_upgrade);
        ManagerFirebase::TrackSoftCurrency(Track::Category::dialog_unlock, data->_currentLevel,
                                           Track::SinkType::sink_coins,
                                           Track::SourceType::source_not_set, price);
        // Called once the unlock and the new balance are in place, so the opener can redraw from
        // ManagerData.
        if (claimCallBack) claimCallBack();
    } else {
        UIShop::CoinsShort("coins\n");
    }
    Hide();
}

void UIUnlock::BuyClickCoin() {
    UIShop::Open(true, false, false);
}

}  // namespace App
