/*
 * Shows a ship's icon and rank on its button.
 */
#include "game/screens/BtnPlayer.h"

#include <string>

#include "game/progress/ManagerData.h"

namespace App {

void BtnPlayer::Start() {
    // shipData is the button's own copy; UpdateButton does not read ManagerData again, so a
    // changed rank needs shipData set first.
    if (const ManagerData* data = ManagerData::Instance()) shipData = data->GetShipData(shipType);
    UpdateButton();
}

void BtnPlayer::UpdateButton() {
    const std::string sprite = "Sprites/UI/Booster/Icon_" + std::string(ShipTypeName(shipType));
    if (Engine::Image* image = icon.Get()) image->SetSprite(sprite);
    if (Engine::Image* image = iconLock.Get()) image->SetSprite(sprite);
    if (Engine::Text* text = rank.Get())
        text->SetText(std::string(ShipRankName(shipData.GetRank())));
}

}  // namespace App
