/*
 * Turns a prize's kind and amount into the picture and text of its slot. Each setter stores its
 * value and redraws the whole slot, so setting both draws twice, the first time with the other
 * value still old.
 */
#include "game/screens/rewards/UILuckyWheelItem.h"

#include "game/rewards/RewardKind.h"
#include "game/screens/rewards/RewardScreenText.h"

namespace App {

std::string UILuckyWheelItem::PictureName(LuckyWheelType type, int amount) {
    switch (type) {
        case LuckyWheelType::coin:
            // Amounts other than 1000 and 9000 share one picture: 500 coins would show
            // "2000coins", while the text is still made from 500.
            return amount == 1000 ? "1000coins" : amount == 9000 ? "9000coins" : "2000coins";
        case LuckyWheelType::bullet:
            return "1bullet";
        case LuckyWheelType::super:
            return "1super";
        case LuckyWheelType::gem:
            return amount == 150 ? "150gem" : "1gem";
        case LuckyWheelType::shield:
            return "5shield";
        case LuckyWheelType::bomb:
            return "1bomb";
        case LuckyWheelType::slow:
            return "1slow";
        case LuckyWheelType::heart:
            return amount == 10 ? "10hearts" : "1heart";
    }
    return "2000coins";  // a value outside the enumeration shows the plain coins
}

void UILuckyWheelItem::SetType(LuckyWheelType value) {
    type = value;
    Redraw();
}

void UILuckyWheelItem::SetAmount(int value) {
    amount = value;
    Redraw();
}

void UILuckyWheelItem::Redraw() {
    ShowIcon("Sprites/UI/LuckyWheel/" + PictureName(type, amount));
    ShowAmount(RewardScreenText::Amount(RewardKind::Of(type).coin, amount));
}

}  // namespace App
