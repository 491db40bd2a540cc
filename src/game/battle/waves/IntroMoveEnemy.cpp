/*
 * Moves an enemy along a route in fixed steps. SetData stores the route and sets _beginning, which
 * lets FixedUpdate work out a scaled step and pass it to FollowPath or FollowPoints. Both move
 * through MoveBody and end a route that does not loop through Done.
 */
#include "game/battle/waves/IntroMoveEnemy.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/progress/ManagerData.h"

namespace App {

void IntroMoveEnemy::Start() {
    _mg = ManagerData::Instance();
    _rigidbody2D = GetComponent<Engine::Rigidbody2D>();
}

void IntroMoveEnemy::SetData(float speed_, bool loop_, std::vector<Engine::Vec2> waypoints_,
                             Engine::BezierPath* path) {
    speed = speed_;
    loop = loop_;
    waypoints = std::move(waypoints_);
    _path = path;
    currentWaypoint = 0;
    _distanceTravelled = 0;
    // A path wins over waypoints. With neither, the enemy stays where it is and the first physics
    // step ends the route.
    if (path) {
        transform().SetPosition(path->PointAtDistance(0));
    } else if (!waypoints.empty()) {
        transform().SetPosition(Engine::Vec3(waypoints.front()));
    }
    _beginning = true;
}

void IntroMoveEnemy::FixedUpdate() {
    if (!_beginning) return;
    const ManagerData* data = _mg.Get();
    const float step = speed * world().time().deltaTime * (data ? data->_timeScale : 1.0f);
    if (_path) {
        FollowPath(step);
    } else {
        FollowPoints(step);
    }
}

void IntroMoveEnemy::MoveBody(Engine::Vec2 to) {
    if (Engine::Rigidbody2D* body = _rigidbody2D.Get()) {
        body->MovePosition(to);
    } else {
        transform().SetPosition(Engine::Vec3(to));
    }
}

void IntroMoveEnemy::FollowPoints(float step) {
    if (waypoints.size() < 2) {
        Done();
        return;
    }
    // currentWaypoint is the point being left, so the target is the next one; after a loop it is
    // -1 and the target is point 0.
    const Engine::Vec2 target = waypoints[static_cast<std::size_t>(currentWaypoint + 1)];
    const Engine::Vec2 at = transform().position().xy();
    const Engine::Vec2 to = target - at;
    const float distance = to.Length();
    // The last stretch lands exactly on the target, which also keeps a zero distance out of the
    // division.
    MoveBody(distance <= step ? target : at + to * (step / distance));
    // The distance is from before this move, so the next point is taken up on a later step than
    // the arrival.
    if (distance >= kReached) return;
    // With three points the index goes 0, 1, and reaching the last point then ends or loops the
    // route. The cast keeps the comparison signed, as the index can be -1.
    if (currentWaypoint < static_cast<int>(waypoints.size()) - 2) {
        ++currentWaypoint;
    } else if (!loop) {
        Done();
    } else {
        // Back round to the first point.
        currentWaypoint = -1;
    }
}

void IntroMoveEnemy::FollowPath(float step) {
    const Engine::BezierPath* path = _path.Get();
    _distanceTravelled += step;
    MoveBody(path->PointAtDistance(_distanceTravelled,
                                   loop ? Engine::EndMode::Loop : Engine::EndMode::Stop)
                 .xy());
    if (!loop && _distanceTravelled >= path->Length()) Done();
}

void IntroMoveEnemy::Done() {
    _beginning = false;
    if (auto* enemy = GetComponent<EnemiesBase>()) enemy->_moving = false;
}

bool IntroMoveEnemy::IsInPosition(Engine::Vec3 endPosition) const {
    return Engine::Vec3::Distance(transform().position(), endPosition) < kReached;
}

}  // namespace App
