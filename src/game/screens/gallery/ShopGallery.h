#pragma once

#include <string>

#include "engine/content/Fields.h"
#include "engine/content/Handlers.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace App {

// The shop's gallery (scene "ShopTest"): buttons that open the upgrade scene, the unlock and
// booster purchase popups, the shop at each tab, the settings and the rating popups, so they
// can be seen, pressed and tested before the screens that open them exist. It shows the top
// currency bar when it starts.
class ShopGallery : public Engine::Component {
public:
    Engine::Handle<Engine::GameObject> _settings;  // the scene's settings popup

    void Start() override;

    void OnClickUpgrade();                                // the upgrade scene
    void OnClickUnlock();                                 // Thunder for 6000 coins
    void OnClickBuyItem(const std::string& boosterName);  // one for 500 coins
    void OnClickShop(const std::string& tab);             // "coin", "gem" or "booster"
    void OnClickSettings();
    void OnClickRating();
    void OnClickLanguage();  // English <-> Vietnamese
    void OnClickAddCoins(int amount);
    void OnClickAddGems(int amount);

    static void Fields(Engine::FieldTable<ShopGallery>& f) {
        f.Field("_settings", &ShopGallery::_settings);
    }
    static void Handlers(Engine::HandlerTable<ShopGallery>& h) {
        h.Method("OnClickUpgrade", &ShopGallery::OnClickUpgrade)
            .Method("OnClickUnlock", &ShopGallery::OnClickUnlock)
            .Method("OnClickBuyItem", &ShopGallery::OnClickBuyItem)
            .Method("OnClickShop", &ShopGallery::OnClickShop)
            .Method("OnClickSettings", &ShopGallery::OnClickSettings)
            .Method("OnClickRating", &ShopGallery::OnClickRating)
            .Method("OnClickLanguage", &ShopGallery::OnClickLanguage)
            .Method("OnClickAddCoins", &ShopGallery::OnClickAddCoins)
            .Method("OnClickAddGems", &ShopGallery::OnClickAddGems);
    }
};

}  // namespace App
