#pragma once

#include <array>
#include <functional>
#include <string_view>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/progress/Booster.h"
#include "game/screens/base/UIBase.h"

namespace App {

// The booster purchase popup: one or ten of a booster for coins, which must exceed the price.
// Its opener (the pre-level screen) sets the booster, amount and price; one attempt, bought or
// not, and it destroys itself.
class UIBuyItem : public UIBase<UIBuyItem> {
public:
    using Callback = std::function<void()>;

    // The boosters' title templates: kTitleFolder + one of kTitles.
    static constexpr std::string_view kTitleFolder = "Prefabs/UI/Title/";
    static constexpr std::array<std::string_view, 6> kTitles = {"bomb",   "bullet", "heart",
                                                                "shield", "slow",   "super"};

    Engine::Handle<Engine::GameObject> bgTop;  // the booster's title is placed under it
    Engine::Handle<Engine::Image> imageIcon;
    Engine::Handle<Engine::Text> textAmount;  // "x{0}"
    Engine::Handle<Engine::Text> textDescription;
    Engine::Handle<Engine::Text> textBuyOne;  // "Buy 1 for {0}"
    Engine::Handle<Engine::Text> textBuyTen;  // "Buy 10 for {0}", ten times the price
    int amount = 1;
    int price = 500;
    App::Booster booster = App::Booster::BoosterBullet;
    Callback claimCallBack;  // after a purchase; may be none

    // Setting the booster places its title and shows its icon and description; the amount and
    // price refresh their texts.
    App::Booster Booster() const { return booster; }
    void Booster(App::Booster value);
    int Amount() const { return amount; }
    void Amount(int value);
    int Price() const { return price; }
    void Price(int value);

    void Start() override;
    void OnClickBuyOne();
    void OnClickBuyTen();
    // The shop at its coin tab.
    void NotEnoughCoin();

    static void Fields(Engine::FieldTable<UIBuyItem>& f) {
        f.Field("bgTop", &UIBuyItem::bgTop)
            .Field("imageIcon", &UIBuyItem::imageIcon)
            .Field("textAmount", &UIBuyItem::textAmount)
            .Field("textDescription", &UIBuyItem::textDescription)
            .Field("textBuyOne", &UIBuyItem::textBuyOne)
            .Field("textBuyTen", &UIBuyItem::textBuyTen)
            .Field("amount", &UIBuyItem::amount)
            .Field("price", &UIBuyItem::price);
    }
    static void Handlers(Engine::HandlerTable<UIBuyItem>& h) {
        h.Base<UIBase<UIBuyItem>>()
            .Method("OnClickBuyOne", &UIBuyItem::OnClickBuyOne)
            .Method("OnClickBuyTen", &UIBuyItem::OnClickBuyTen)
            .Method("NotEnoughCoin", &UIBuyItem::NotEnoughCoin);
    }

private:
    void UpdateAmount();
    void UpdatePrice();
    // `packs` of `amount` for `packs` × the price.
    void Buy(int packs);

    Engine::Handle<Engine::GameObject> _title;
};

}  // namespace App
