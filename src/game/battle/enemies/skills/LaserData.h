#pragma once

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "game/battle/weapons/Laser.h"

namespace App {

// One beam of a beam skill and how long it stays open.
struct LaserData {
    Engine::Handle<Laser> _laser;
    float _duration = 1;

    static void Fields(Engine::FieldTable<LaserData>& f) {
        f.Field("_laser", &LaserData::_laser).Field("_duration", &LaserData::_duration);
    }
};

}  // namespace App
