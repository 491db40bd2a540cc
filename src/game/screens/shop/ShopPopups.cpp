/*
 * Gives the menus one way to open each popup: get the instance, give up with false if there is
 * none, fill it in, and only then activate it. Values and callback go in first, so the popup never
 * becomes active with those of an earlier opening.
 */
#include "game/screens/shop/ShopPopups.h"

#include "engine/core/GameObject.h"
#include "game/screens/base/MyPrefabPath.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIUnlock.h"

namespace App {

Engine::GameObject* ShopPopups::CreateSettings() {
    Engine::GameObject* root = MyPrefabPath::CreateFromPath(kSettings);
    // Left inactive so that the caller decides when the settings appear.
    if (root) root->SetActive(false);
    return root;
}

bool ShopPopups::OpenRating(std::function<void()> closed) {
    UIRating* rating = UIBase<UIRating>::GetInstance();
    if (!rating) return false;
    // Replaces any callback from an earlier opening; an empty one is allowed, since UIRating tests
    // it before the call.
    rating->CallBack = std::move(closed);
    rating->gameObject().SetActive(true);
    return true;
}

bool ShopPopups::OpenBuyItem(Booster booster, int amount, int price, std::function<void()> bought) {
    UIBuyItem* buy = UIBase<UIBuyItem>::GetInstance();
    if (!buy) return false;
    // The setters also refresh the popup's title, icon and texts.
    buy->Booster(booster);
    buy->Amount(amount);
    buy->Price(price);
    buy->claimCallBack = std::move(bought);
    buy->gameObject().SetActive(true);
    return true;
}

bool ShopPopups::OpenUnlock(ShipType ship, int amount, int price, std::function<void()> bought) {
    UIUnlock* unlock = UIBase<UIUnlock>::GetInstance();
    if (!unlock) return false;
    unlock->ShipType(ship);
    unlock->Amount(amount);
    unlock->Price(price);
    unlock->claimCallBack = std::move(bought);
    unlock->gameObject().SetActive(true);
    return true;
}

}  // namespace App
