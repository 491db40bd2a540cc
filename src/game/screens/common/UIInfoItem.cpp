/*
 * Fills one booster row from a fixed table that pairs each booster with an icon, a name and a
 * language key. Start draws the booster the row already holds and SetBooster stores another and
 * redraws, so the row ends up right whichever of them runs first.
 */
#include "game/screens/common/UIInfoItem.h"

#include <array>
#include <string>

#include "game/language/ManagerLanguage.h"

namespace App {

const UIInfoItem::Info& UIInfoItem::InfoOf(Booster booster) {
    static constexpr std::array<Info, 6> kTable = {{
        {Booster::BoosterBom, "bomb", "BOMB", "item_info_bomb"},
        {Booster::BoosterBullet, "bullet", "BULLET", "item_info_bullet"},
        {Booster::BoosterHeart, "heart", "HEART", "item_info_heart"},
        {Booster::BoosterShield, "shield", "SHIELD", "item_info_shield"},
        {Booster::BoosterSlow, "slow", "SLOW", "item_info_slow"},
        {Booster::BoosterSuper, "super", "SUPER", "item_info_super"},
    }};
    // The result refers into a static table, so callers may keep the reference.
    for (const Info& info : kTable) {
        if (info.booster == booster) return info;
    }
    return kTable[1];  // every booster is in the table; a bad value shows the bullet
}

void UIInfoItem::Start() {
    UpdateInfo();
}

void UIInfoItem::SetBooster(Booster value) {
    booster = value;
    UpdateInfo();
}

void UIInfoItem::UpdateInfo() {
    const Info& info = InfoOf(booster);
    if (auto* icon = iconBooster.Get())
        icon->SetSprite("Sprites/UI/Rewards/" + std::string(info.icon));
    // The name is shown as the table has it; only the description is translated.
    if (auto* name = itemName.Get()) name->SetText(std::string(info.name));
    if (auto* text = itemDescription.Get()) {
        const ManagerLanguage* language = ManagerLanguage::Instance();
        // Without a language manager the description is blanked, so no authored placeholder stays
        // visible.
        text->SetText(language ? language->GetText(info.descriptionKey) : std::string());
    }
}

}  // namespace App
