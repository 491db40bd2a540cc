#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/physics/Physics.h"
#include "engine/tween/BezierPath.h"

namespace App {

class ManagerData;

// Carries an enemy along its entry route, every physics step (slowed by slow motion): a smooth
// path when one is given, else the waypoints in order. At the end of the route it releases the
// enemy (`_moving` off), whose skills then roll. A looping route never ends: such an enemy only
// circles and can be shot.
class IntroMoveEnemy : public Engine::Component {
public:
    Engine::Handle<Engine::BezierPath> _path;
    float _distanceTravelled = 0;
    std::vector<Engine::Vec2> waypoints;
    int currentWaypoint = 0;
    int scoreBonus = 0;
    bool loop = false;
    bool _beginning = false;
    float speed = 0;
    Engine::Handle<ManagerData> _mg;
    Engine::Handle<Engine::Rigidbody2D> _rigidbody2D;

    void Start() override;
    void FixedUpdate() override;

    // Starts the route: the enemy is placed at its start at once.
    void SetData(float speed, bool loop, std::vector<Engine::Vec2> waypoints,
                 Engine::BezierPath* path);
    void Done();
    bool IsInPosition(Engine::Vec3 endPosition) const;

    static constexpr float kReached = 0.1f;

    static void Fields(Engine::FieldTable<IntroMoveEnemy>& f) {
        f.Field("scoreBonus", &IntroMoveEnemy::scoreBonus);
    }

private:
    void FollowPoints(float step);
    void FollowPath(float step);
    void MoveBody(Engine::Vec2 to);
};

}  // namespace App
