/*
 * Stateless helpers for position arithmetic and parenting; what must last between calls, such as a
 * bounce direction or a marker handle, is passed in by reference and updated there.
 */
#include "game/battle/enemies/moves/EnemyMoves.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"

namespace App {

void EnemyMoves::MoveTowards(Engine::GameObject& object, Engine::Vec3 target, float step) {
    const Engine::Vec3 at = object.transform().position();
    const Engine::Vec3 to = target - at;
    const float distance = to.Length();
    // The first case also covers a distance of 0, which would otherwise divide by zero. With 5
    // units to go and a step of 2, the object covers 2 / 5 of the way.
    object.transform().SetPosition(distance <= step ? target : at + to * (step / distance));
}

Engine::GameObject* EnemyMoves::Marker(Engine::Handle<Engine::GameObject>& marker,
                                       Engine::GameObject* parent, Engine::World& world) {
    if (!marker) marker = world.CreateObject(kMarkerName, parent);
    return marker.Get();
}

Engine::Vec3 EnemyMoves::BottomCorner() {
    return Engine::View::ViewportToWorld({0, 0});
}

Engine::Vec3 EnemyMoves::TopCorner() {
    return Engine::View::ViewportToWorld({1, 1});
}

Engine::Vec3 EnemyMoves::Bounce(Engine::Vec3 at, Engine::Vec3& direction, float distance,
                                Engine::Vec3 lowerLeft, Engine::Vec3 upperRight) {
    // At 3.5 with direction 1, distance 0.5 and high 3.75, next is 4, so the result is 3.75 and
    // the direction becomes -1. The overshoot is dropped, not reflected.
    auto axis = [distance](float value, float& dir, float low, float high) {
        const float next = value + dir * distance;
        if (next < low || next > high) {
            dir = -dir;
            return next < low ? low : high;
        }
        return next;
    };
    return {axis(at.x, direction.x, lowerLeft.x, upperRight.x),
            axis(at.y, direction.y, lowerLeft.y, upperRight.y), at.z};
}

Engine::Vec3 EnemyMoves::RandomPoint(Engine::Vec2 bottomLeft, Engine::Vec2 topRight) {
    const float x = Engine::Random::Range(bottomLeft.x, topRight.x);
    const float y = Engine::Random::Range(bottomLeft.y, topRight.y);
    return {x, y, 0};
}

void EnemyMoves::LeaveGroup(Engine::GameObject& enemy) {
    Engine::GameObject* group = enemy.parent();
    // An enemy without a parent stays at the root.
    enemy.SetParent(group ? group->parent() : nullptr);
}

}  // namespace App
