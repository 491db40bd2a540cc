#pragma once

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace App {

// Pieces shared by the moving patterns (and the bosses built on them).
class EnemyMoves {
public:
    // x limits of the enemies' playfield.
    static constexpr float kLimitX = 3.75f;
    // Within this distance an enemy is back on its slot.
    static constexpr float kArrived = 0.1f;

    // Moves `object` towards `target` by at most `step` (landing on it when closer).
    static void MoveTowards(Engine::GameObject& object, Engine::Vec3 target, float step);
    // The "illusion" slot marker: made under `parent` the first time (at the root when
    // `parent` is null), then kept and reused.
    static Engine::GameObject* Marker(Engine::Handle<Engine::GameObject>& marker,
                                      Engine::GameObject* parent, Engine::World& world);
    // The world points of the view's lower-left and upper-right corners.
    static Engine::Vec3 BottomCorner();
    static Engine::Vec3 TopCorner();
    // One step of a move that bounces about the box from `lowerLeft` to `upperRight`: `at` +
    // `direction` x `distance`, where an axis that would leave the box stops on the edge it
    // crossed and turns `direction` back on that axis.
    static Engine::Vec3 Bounce(Engine::Vec3 at, Engine::Vec3& direction, float distance,
                               Engine::Vec3 lowerLeft, Engine::Vec3 upperRight);
    // A point drawn uniformly in the rectangle (x first, then y).
    static Engine::Vec3 RandomPoint(Engine::Vec2 bottomLeft, Engine::Vec2 topRight);
    // Leaves the group (the parent) for the group's parent, keeping the world position.
    static void LeaveGroup(Engine::GameObject& enemy);

    static constexpr const char* kMarkerName = "illusion";
};

}  // namespace App
