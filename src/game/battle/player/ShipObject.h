#pragma once

#include "engine/content/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/progress/ShipType.h"

namespace App {

// One ship body of the player ship, holding that ship's gun.
struct ShipObject {
    ShipType _shipType = ShipType::Tinker;
    Engine::Handle<Engine::GameObject> _shipObject;

    static void Fields(Engine::FieldTable<ShipObject>& f) {
        f.Field("_shipType", &ShipObject::_shipType).Field("_shipObject", &ShipObject::_shipObject);
    }
};

}  // namespace App
