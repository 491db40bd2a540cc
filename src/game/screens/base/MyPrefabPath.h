#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace Engine {
class GameObject;
}

namespace App {

// The screens created on demand: a screen class's name and the resource path of its template,
// whose root carries a canvas and the screen's component. ("UIPromotion" has no class.)
class MyPrefabPath {
public:
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 20> dictionary = {{
        {"UIShop", "Prefabs/UI/shop"},
        {"UIConfirm", "Prefabs/UI/popupConfirm"},
        {"UIDefeat", "Prefabs/UI/popupDefeat"},
        {"UISettings", "Prefabs/UI/popupPause"},
        {"UIRevive", "Prefabs/UI/popupRevive"},
        {"UIWin", "Prefabs/UI/popupWin"},
        {"UITopAssets", "Prefabs/UI/topSimple"},
        {"UIPlay", "Prefabs/UI/play"},
        {"UIWarning", "Prefabs/UI/popupWarning"},
        {"UIRating", "Prefabs/UI/popupRating"},
        {"UILuckyWheel", "Prefabs/UI/LuckyWheel"},
        {"UIDailyGift", "Prefabs/UI/DailyGift"},
        {"UIDailyGiftInfo", "Prefabs/UI/DailyGiftInfo"},
        {"UIHourlyGift", "Prefabs/UI/HourlyGift"},
        {"UIUnlock", "Prefabs/UI/popupUnlock"},
        {"UIIntroScreen", "Prefabs/UI/IntroScreen"},
        {"UIBuyItem", "Prefabs/UI/popupBuyItem"},
        {"UIInfoBooster", "Prefabs/UI/popupInfoBooster"},
        {"UIGift", "Prefabs/UI/popupGift"},
        {"UIPromotion", "Prefabs/UI/popupPromotion"},
    }};

    static std::optional<std::string_view> Find(std::string_view screenName);

    // Instantiates the screen's template as a root object of the current world, its canvas
    // drawn for the main camera. Null, with the error "Can't find prefab: " + path, when the
    // screen has no template path or the template is missing or cannot be loaded.
    static Engine::GameObject* CreateScreen(std::string_view screenName);
    // The same for a template given by its path (a screen made from another template than its
    // registered one).
    static Engine::GameObject* CreateFromPath(std::string_view path);
};

}  // namespace App
