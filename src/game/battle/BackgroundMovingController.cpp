#include "game/battle/BackgroundMovingController.h"

#include <algorithm>
#include <cmath>

namespace App {

void BackgroundMovingController::Start() {
    SetSpeed();
}

void BackgroundMovingController::SetSpeed() {
    if (slowdownTime > 0) {
        speed = speedFast;
        deltaSpeed = (speedFast - speedSlow) / kSlowdownSteps;
        InvokeRepeating("SlowDown", slowdownTime, kSlowdownInterval, [this] { SlowDown(); });
    } else {
        speed = speedSlow;
    }
}

void BackgroundMovingController::SlowDown() {
    const float s = speed - deltaSpeed;
    // Five float subtractions can land a hair below speedSlow on the last step; that step still
    // counts, or the backdrop would stop one step short of its slow speed.
    const float tolerance = 1e-4f * std::max(1.0f, std::fabs(speedSlow));
    if (s < speedSlow - tolerance) {
        CancelInvoke("SlowDown");
        return;
    }
    speed = std::max(s, speedSlow);
}

}  // namespace App
