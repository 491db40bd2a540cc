#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "game/progress/Booster.h"

namespace App {

// One booster on the pre-level screen: the button shown while it is armed for the run (tapping
// it disarms) and the one shown otherwise (tapping it arms).
struct ButtonBoosterPlay {
    Booster booster = Booster::BoosterBullet;
    Engine::Handle<Engine::Button> active;
    Engine::Handle<Engine::Button> inactive;

    static void Fields(Engine::FieldTable<ButtonBoosterPlay>& f) {
        f.Field("booster", &ButtonBoosterPlay::booster)
            .Field("active", &ButtonBoosterPlay::active)
            .Field("inactive", &ButtonBoosterPlay::inactive);
    }
};

}  // namespace App
