#pragma once

#include <functional>

#include "game/progress/Booster.h"
#include "game/progress/ShipType.h"

namespace Engine {
class GameObject;
}

namespace App {

// How the menus open the shop's popups: each set up and shown with its callback. A missing
// template is one logged error, no popup, and false, so the caller goes on without it.
class ShopPopups {
public:
    static constexpr const char* kSettings = "Prefabs/UI/popupSettings";

    // The menus' settings popup, made inactive from its template; null (logged) without one.
    static Engine::GameObject* CreateSettings();
    // The rating popup; `closed` runs each time it closes.
    static bool OpenRating(std::function<void()> closed);
    // The booster purchase popup; `bought` runs after a purchase.
    static bool OpenBuyItem(Booster booster, int amount, int price, std::function<void()> bought);
    // The unlock popup for a ship; `bought` runs after the purchase.
    static bool OpenUnlock(ShipType ship, int amount, int price, std::function<void()> bought);
};

}  // namespace App
