/*
 * Declares the overrides through which GunBase reaches this gun's sound, stats and volleys; shot
 * timing and the choice of level stay in the base class.
 */
#pragma once

#include "game/battle/weapons/GunBase.h"

namespace App {

// The Hammer's gun: volleys fly straight up.
class GunHammer : public GunBase {
public:
    void PlayAudio() override;
    void DataConfig() override;
    void ShootLevel1() override;
    void ShootLevel2() override;
    void ShootLevel3() override;
    void ShootLevel4() override;
    void ShootLevel5() override;
    void ShootLevel6() override;
    void ShootLevel7() override;
    void ShootLevel8() override;
    void ShootLevel9() override;
    void ShootLevel10() override;
};

}  // namespace App
