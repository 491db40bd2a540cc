#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/progress/Booster.h"

namespace App {

// A booster button of the battle screen (and the shop): which booster it is for. A text inside
// the button shows the count owned.
struct ButtonBooster {
    Booster booster = Booster::BoosterBullet;
    Engine::Handle<Engine::Button> button;

    static void Fields(Engine::FieldTable<ButtonBooster>& f) {
        f.Field("booster", &ButtonBooster::booster).Field("button", &ButtonBooster::button);
    }
};

}  // namespace App
