#pragma once

#include "game/battle/weapons/FollowPlayerBase.h"

namespace App {

// The homing enemy bullet: re-aims at the ship for `_timeFollow` seconds, then flies straight
// along its last direction, and is recycled once `_timeLife` seconds have passed.
class BulletFollow : public FollowPlayerBase {
public:
    float _timeFollow = 1;
    float _timeLife = 5;

    static void Fields(Engine::FieldTable<BulletFollow>& f) {
        f.Base<FollowPlayerBase>()
            .Field("_timeFollow", &BulletFollow::_timeFollow)
            .Field("_timeLife", &BulletFollow::_timeLife);
    }

protected:
    void Follow() override;
};

}  // namespace App
