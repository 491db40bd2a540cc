/*
 * Declares a booster row that is set up either by its authored booster field or in code by
 * SetBooster; both ways end in UpdateInfo, which takes its texts from InfoOf.
 */
#pragma once

#include <string_view>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "game/progress/Booster.h"

namespace App {

// One row of the booster information: the booster's icon, name and localized description.
class UIInfoItem : public Engine::Component {
public:
    // The views own no text, so the strings they point to must outlive the entry.
    struct Info {
        Booster booster;
        std::string_view icon;  // under "Sprites/UI/Rewards/"
        std::string_view name;
        // A key to look up in ManagerLanguage, not text to show.
        std::string_view descriptionKey;
    };
    static const Info& InfoOf(Booster booster);

    Engine::Handle<Engine::Image> iconBooster;
    Engine::Handle<Engine::Text> itemName;
    Engine::Handle<Engine::Text> itemDescription;
    // Drawn by Start unless SetBooster has replaced it by then.
    Booster booster = Booster::BoosterBullet;

    void Start() override;
    void SetBooster(Booster value);
    // Assigning booster directly changes nothing on screen until this runs.
    void UpdateInfo();

    static void Fields(Engine::FieldTable<UIInfoItem>& f) {
        f.Field("iconBooster", &UIInfoItem::iconBooster)
            .Field("itemName", &UIInfoItem::itemName)
            .Field("itemDescription", &UIInfoItem::itemDescription)
            .Field("booster", &UIInfoItem::booster);
    }
};

}  // namespace App
