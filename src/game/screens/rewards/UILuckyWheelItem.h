#pragma once

#include <string>

#include "game/rewards/LuckyWheelType.h"
#include "game/screens/rewards/UIRewardItem.h"

namespace App {

// One slot of the lucky wheel: the prize's picture (chosen by kind and amount) and its amount.
class UILuckyWheelItem : public UIRewardItem {
public:
    LuckyWheelType type = LuckyWheelType::coin;

    void SetType(LuckyWheelType value);
    void SetAmount(int value);

    // The picture under "Sprites/UI/LuckyWheel/" for a prize: "2000coins", "150gem", ...
    static std::string PictureName(LuckyWheelType type, int amount);

    static void Fields(Engine::FieldTable<UILuckyWheelItem>& f) { f.Base<UIRewardItem>(); }

private:
    void Redraw();
};

}  // namespace App
