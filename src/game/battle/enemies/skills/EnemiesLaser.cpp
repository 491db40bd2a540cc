/*
 * Starts the base skill's hold, then switches on each beam that still exists.
 */
#include "game/battle/enemies/skills/EnemiesLaser.h"

#include "engine/core/GameObject.h"

namespace App {

void EnemiesLaser::Skill() {
    SkillBaseRetention::Skill();
    for (LaserData& entry : _laserData) {
        Laser* laser = entry._laser.Get();
        if (!laser) continue;
        // Set before activation, so code run by SetActive already sees it.
        laser->_duration = entry._duration;
        laser->gameObject().SetActive(true);
    }
}

}  // namespace App
