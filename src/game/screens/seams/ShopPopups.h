#pragma once

#include <functional>

#include "game/progress/Booster.h"
#include "game/progress/ShipType.h"

namespace Engine {
class GameObject;
}

namespace App::Seams {

// SEAM (shop, unlock, purchase, rating and settings screens): the menus open these popups by
// their template (MyPrefabPath) until their classes are on main; the later step sets each popup's
// fields and callback here. Until then the missing template is one logged error, no popup is
// shown, and each call answers false so the caller goes on without it.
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

}  // namespace App::Seams
