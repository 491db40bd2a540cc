/*
 * Steps the bullet towards its end point each frame, at a speed scaled by ManagerData, or unscaled
 * without it.
 */
#include "game/battle/weapons/BulletNormal.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/progress/ManagerData.h"

namespace App {

void BulletNormal::OnEnable() {
    _mg = ManagerData::Instance();
}

void BulletNormal::Update() {
    const ManagerData* data = _mg.Get();
    const float step = _speed * world().time().deltaTime * (data ? data->_timeScale : 1.0f);
    const Engine::Vec3 p = transform().position();
    const Engine::Vec3 toEnd = _endPosition - p;
    const float remaining = toEnd.Length();
    // Snapping prevents overshoot, and it also catches a bullet already at its end, where the
    // division below would be by zero.
    if (remaining <= step) {
        transform().SetPosition(_endPosition);
        return;
    }
    transform().SetPosition(p + toEnd * (step / remaining));
}

}  // namespace App
