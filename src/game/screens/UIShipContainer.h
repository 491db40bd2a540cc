#pragma once

#include "engine/anim/SkeletonPlayer.h"
#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/progress/ShipType.h"

namespace App {

// One ship on the play and upgrade screens: its animated picture and its selection button.
struct UIShipContainer {
    ShipType _shipType = ShipType::Tinker;
    Engine::Handle<Engine::SkeletonPlayer> _shipAnimation;
    Engine::Handle<Engine::Button> _btnShip;

    static void Fields(Engine::FieldTable<UIShipContainer>& f) {
        f.Field("_shipType", &UIShipContainer::_shipType)
            .Field("_shipAnimation", &UIShipContainer::_shipAnimation)
            .Field("_btnShip", &UIShipContainer::_btnShip);
    }
};

}  // namespace App
