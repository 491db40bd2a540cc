/*
 * Compares _timeCount with two limits on each call to decide between aiming, moving and recycling.
 */
#include "game/battle/weapons/BulletFollow.h"

namespace App {

void BulletFollow::Follow() {
    if (_timeCount < _timeFollow) ConfigTarget();
    if (_timeCount < _timeLife) {
        MoveObject();
        UpdateRotate();
    } else {
        Recycle();
    }
}

}  // namespace App
