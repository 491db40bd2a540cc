#pragma once

namespace App::Seams {

// SEAM (shop screen): the shared widgets open the shop at a tab (UIShop.ShowTab) once the shop
// screen exists; until then the request is logged as a warning and nothing opens.
class ShopTabs {
public:
    static void ShowTab(bool coin, bool gem, bool booster);
};

}  // namespace App::Seams
