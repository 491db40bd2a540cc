#pragma once

namespace App {

// The upgrade, unlock and booster purchase screens, the shop and their gallery.
void RegisterShopComponents();

}  // namespace App
