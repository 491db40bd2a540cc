/*
 * Opens popups on behalf of the menus. Settings is instantiated from a template and handed back
 * inactive, leaving the caller to show it. The other three use the instance that GetInstance
 * gives, fill it in and then activate it; on a false answer the callback has not been stored and
 * will not run.
 */
#include "game/screens/seams/ShopPopups.h"

#include <string>

#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/ui/Canvas.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIUnlock.h"

namespace App::Seams {

Engine::GameObject* ShopPopups::CreateSettings() {
    // Asking first sends a missing template down the same path as a null load: one error and a
    // null result.
    auto loaded = Engine::Resources::TemplateExists(kSettings)
                      ? Engine::Resources::LoadTemplate(kSettings)
                      : nullptr;
    if (!loaded) {
        Engine::Log::Error(std::string("Can't find prefab: ") + kSettings);
        return nullptr;
    }
    Engine::GameObject* root = Engine::Instantiate(*loaded);
    if (!root) return nullptr;
    // The main camera belongs to the running scene, so the new canvas receives it here.
    if (auto* canvas = root->GetComponent<Engine::Canvas>())
        canvas->SetWorldCamera(Engine::Camera::Main());
    root->SetActive(false);
    return root;
}

bool ShopPopups::OpenRating(std::function<void()> closed) {
    UIRating* rating = UIBase<UIRating>::GetInstance();
    if (!rating) return false;
    rating->CallBack = std::move(closed);
    rating->gameObject().SetActive(true);
    return true;
}

bool ShopPopups::OpenBuyItem(Booster booster, int amount, int price, std::function<void()> bought) {
    UIBuyItem* buy = UIBase<UIBuyItem>::GetInstance();
    if (!buy) return false;
    // Values and callback go in before activation, so code that runs on enabling sees this
    // purchase and not the previous one.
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

}  // namespace App::Seams
