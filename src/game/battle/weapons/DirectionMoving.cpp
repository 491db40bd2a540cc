#include "game/battle/weapons/DirectionMoving.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/progress/ManagerData.h"

namespace App {

void DirectionMoving::Start() {
    _mgData = ManagerData::Instance();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
}

void DirectionMoving::OnEnable() {
    if (_randSpeed) _speed = Engine::Random::Range(_randSpeedMin, _randSpeedMax);
    if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
}

void DirectionMoving::OnDisable() {
    if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
}

void DirectionMoving::EUpdate() {
    if (!_rigidbody2D) return;
    const ManagerData* data = _mgData.Get();
    const float timeScale = data ? data->_timeScale : 1.0f;
    const float step = _speed * world().time().deltaTime * timeScale;
    // The transform, which the physics step reads, rather than a queued body move: frames
    // without a physics step would each queue a move from the same old position and lose one.
    Engine::Transform& t = transform();
    const Engine::Vec3 p = t.position();
    t.SetPosition({p.x + _direction.x * step, p.y + _direction.y * step, p.z});
}

}  // namespace App
