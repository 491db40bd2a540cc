#pragma once

#include "game/progress/ShipType.h"

namespace App {

// What pick-ups call on whatever they touch.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    virtual void UplevelGun() = 0;
    virtual void ChangeStypeGun(ShipType shipType) = 0;
    virtual void TakePowerBullet() = 0;
};

}  // namespace App
