/*
 * Registers the shop screens under the names content uses, and lists the booster title templates
 * with the resources as needed.
 */
#include "game/screens/shop/ShopComponents.h"

#include <string>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "game/screens/gallery/ShopGallery.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUnlock.h"
#include "game/screens/shop/UIUpgrade.h"

namespace App {

void RegisterShopComponents() {
    using Engine::ComponentRegistry;
    ComponentRegistry::Register<UIShop>("UIShop");
    ComponentRegistry::Register<UIUpgrade>("UIUpgrade");
    ComponentRegistry::Register<UIUnlock>("UIUnlock");
    ComponentRegistry::Register<UIBuyItem>("UIBuyItem");
    ComponentRegistry::Register<ShopGallery>("ShopGallery");
    // UIBuyItem::Booster puts these paths together at run time, such as "Prefabs/UI/Title/bomb",
    // so no full path stands in the code; a new title belongs in kTitles to be covered here.
    for (const std::string_view title : UIBuyItem::kTitles) {
        Engine::Resources::Require(std::string(UIBuyItem::kTitleFolder).append(title),
                                   Engine::Resources::Kind::Template, "a booster's title");
    }
}

}  // namespace App
