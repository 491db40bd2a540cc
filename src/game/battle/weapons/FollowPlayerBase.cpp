/*
 * Steers an object at the player by recomputing a unit direction on every tick. EUpdate passes
 * through Tick, which stops the frame when no player exists, and then Follow aims, moves and turns
 * in that order. The steps share _directionNormalize, so ConfigTarget has to run before the other
 * two.
 */
#include "game/battle/weapons/FollowPlayerBase.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/battle/player/Player.h"
#include "game/progress/ManagerData.h"

namespace App {

void FollowPlayerBase::Start() {
    _mgData = ManagerData::Instance();
}

void FollowPlayerBase::OnEnable() {
    _timeCount = 0;
    _mgData = ManagerData::Instance();
    if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
}

void FollowPlayerBase::OnDisable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
}

bool FollowPlayerBase::Tick() {
    if (!Player::Exists()) return false;
    _timeCount += world().time().deltaTime;
    return true;
}

void FollowPlayerBase::EUpdate() {
    if (Tick()) Follow();
}

void FollowPlayerBase::Follow() {
    ConfigTarget();
    MoveObject();
    UpdateRotate();
}

void FollowPlayerBase::Recycle() {
    ObjectPoolExtention::Recycle(&gameObject());
}

void FollowPlayerBase::ConfigTarget() {
    const Player* player = Player::Instance();
    if (!player) return;
    const Engine::Vec3 to = player->transform().position() - transform().position();
    const float length = to.Length();
    // Closer than 1e-5 units the direction becomes zero, which avoids dividing by almost nothing
    // and makes MoveObject stand still.
    _directionNormalize = length < 1e-5f ? Engine::Vec3() : to / length;
}

void FollowPlayerBase::MoveObject() {
    const ManagerData* data = _mgData.Get();
    // At speed 3, a 0.02 s frame and a time scale of 0.5, the step is 0.03 units.
    const float step = _speed * world().time().deltaTime * (data ? data->_timeScale : 1.0f);
    transform().Translate(_directionNormalize * step);
}

void FollowPlayerBase::UpdateRotate() {
    if (!_updateRotate) return;
    constexpr float kDegrees = 57.29577951308232f;
    const float angle = std::atan2(_directionNormalize.y, _directionNormalize.x) * kDegrees;
    // atan2 measures from the x axis, while the object points along its up axis: motion straight
    // up gives 90 - 90 = 0.
    transform().SetRotation(angle - 90);
}

}  // namespace App
