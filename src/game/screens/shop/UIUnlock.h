#pragma once

#include <functional>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/progress/ShipType.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The unlock popup: frees a locked ship for a coin price, which the coins must exceed. Its
// opener (the pre-level screen) sets the ship, amount and price; one attempt, bought or not,
// and it destroys itself.
class UIUnlock : public UIBase<UIUnlock> {
public:
    using Callback = std::function<void()>;

    Engine::Handle<Engine::Image> imageIcon;
    Engine::Handle<Engine::Text> textAmount;    // "x{0}"
    Engine::Handle<Engine::Text> textPrice;     // "{0}"
    Engine::Handle<Engine::Text> textQuestion;  // "unlock_question"
    App::ShipType shipType = App::ShipType::Tinker;
    int amount = 1;
    int price = 6000;
    Callback claimCallBack;  // after a purchase; may be none

    // Setting the ship refreshes the icon; a different amount or price refreshes its text.
    App::ShipType ShipType() const { return shipType; }
    void ShipType(App::ShipType value);
    int Amount() const { return amount; }
    void Amount(int value);
    int Price() const { return price; }
    void Price(int value);

    void Start() override;
    void OnClaim();
    // The shop at its coin tab.
    void BuyClickCoin();

    static void Fields(Engine::FieldTable<UIUnlock>& f) {
        f.Field("imageIcon", &UIUnlock::imageIcon)
            .Field("textAmount", &UIUnlock::textAmount)
            .Field("textPrice", &UIUnlock::textPrice)
            .Field("textQuestion", &UIUnlock::textQuestion)
            .Field("shipType", &UIUnlock::shipType)
            .Field("amount", &UIUnlock::amount)
            .Field("price", &UIUnlock::price);
    }
    static void Handlers(Engine::HandlerTable<UIUnlock>& h) {
        h.Base<UIBase<UIUnlock>>()
            .Method("OnClaim", &UIUnlock::OnClaim)
            .Method("BuyClickCoin", &UIUnlock::BuyClickCoin);
    }

private:
    void UpdateIcon();
    void UpdateAmount();
    void UpdatePrice();
};

}  // namespace App
