#pragma once

#include "game/battle/weapons/RotateBase.h"

namespace App {

// A spinning enemy gun: each time it is enabled it starts at a random angle and, half of the
// time, turns the other way from then on.
class GunRotate : public RotateBase {
public:
    void OnEnable() override;
};

}  // namespace App
