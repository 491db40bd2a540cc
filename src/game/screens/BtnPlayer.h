#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/progress/ShipData.h"
#include "game/progress/ShipType.h"

namespace App {

// A ship's button on the play and upgrade screens: its icon (also under the lock) and its rank.
class BtnPlayer : public Engine::Component {
public:
    ShipType shipType = ShipType::Tinker;
    Engine::Handle<Engine::Image> icon;
    Engine::Handle<Engine::Image> iconLock;
    Engine::Handle<Engine::Text> rank;
    Engine::Handle<Engine::GameObject> lockLayer;
    ShipData shipData;

    void Start() override;
    void UpdateButton();

    static void Fields(Engine::FieldTable<BtnPlayer>& f) {
        f.Field("shipType", &BtnPlayer::shipType)
            .Field("icon", &BtnPlayer::icon)
            .Field("iconLock", &BtnPlayer::iconLock)
            .Field("rank", &BtnPlayer::rank)
            .Field("lockLayer", &BtnPlayer::lockLayer);
    }
};

}  // namespace App
