/*
 * Checks a smooth curve through given points, first by itself and then as a component placed in
 * the world. Positions are asked for by distance travelled, so equal steps in distance must be
 * equal steps in space, and the distance of a given point must lead back to that point. The
 * component's answers are in world space and have to follow later moves of its object and the
 * parent.
 */
#include "engine/tween/BezierPath.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// Each argument is evaluated once, and the do-while makes the macro a single statement that can be
// the body of a loop without braces. Commas inside bare braces would split an argument, so points
// are written as Vec3(...).
#define EXPECT_VEC_NEAR(a, b, eps)          \
    do {                                    \
        const Vec3 va = (a), vb = (b);      \
        EXPECT_NEAR(va.x, vb.x, eps) << #a; \
        EXPECT_NEAR(va.y, vb.y, eps) << #a; \
        EXPECT_NEAR(va.z, vb.z, eps) << #a; \
    } while (0)

// Bends both ways, with legs of quite different lengths.
const std::vector<Vec3> kWiggle = {{0, 0, 0}, {1, 3, 0}, {4, -2, 0}, {6, 1, 0}, {10, 0, 0}};

}  // namespace

TEST(BezierCurve, StraightRunIsItsSegmentsAtConstantSpeed) {
    // The legs are 3 and 7 long, so equal steps of a per-leg parameter would speed up on the
    // second; 6.5 along must still land on x = 6.5.
    const BezierCurve line({{0, 0, 0}, {3, 0, 0}, {10, 0, 0}}, false);
    EXPECT_NEAR(line.Length(), 10, 1e-4f);
    EXPECT_NEAR(line.DistanceAtPoint(1), 3, 1e-4f);
    for (float d : {1.0f, 3.0f, 6.5f, 9.0f})
        EXPECT_VEC_NEAR(line.PointAtDistance(d), Vec3(d, 0, 0), 1e-4f);

    const BezierCurve diagonal({{0, 0, 0}, {1, 1, 0}, {4, 4, 0}}, false);
    // The legs are √2 and 3√2 long, 4√2 in all, so half of that distance is (2, 2).
    EXPECT_NEAR(diagonal.Length(), 4 * std::sqrt(2.0f), 1e-4f);
    EXPECT_VEC_NEAR(diagonal.PointAtDistance(2 * std::sqrt(2.0f)), Vec3(2, 2, 0), 1e-4f);
}

TEST(BezierCurve, EndsStopAndLoop) {
    const BezierCurve curve(kWiggle, false);
    const float length = curve.Length();
    // The ends are 10 apart in a straight line, so a path that bends must be longer.
    ASSERT_GT(length, 10.0f);
    EXPECT_EQ(curve.PointAtDistance(0), kWiggle.front());
    EXPECT_EQ(curve.PointAtDistance(length), kWiggle.back());

    struct Case {
        float distance;
        EndMode mode;
        float sameAs;  // the distance within the path that gives the same point
    };
    // Stop clamps to the ends, so -3 gives the start. Loop wraps in both directions: length + 2
    // becomes 2, and -2 becomes length - 2.
    const Case cases[] = {
        {-3, EndMode::Stop, 0},          {length + 5, EndMode::Stop, length},
        {length + 2, EndMode::Loop, 2},  {2 * length + 1, EndMode::Loop, 1},
        {-2, EndMode::Loop, length - 2}, {length * 0.5f, EndMode::Loop, length * 0.5f},
    };
    for (const Case& c : cases) {
        EXPECT_VEC_NEAR(curve.PointAtDistance(c.distance, c.mode), curve.PointAtDistance(c.sameAs),
                        1e-3f);
    }

    const BezierCurve loop(kWiggle, true);
    EXPECT_GT(loop.Length(), length + 9) << "the closing leg from (10,0) back to (0,0)";
    EXPECT_VEC_NEAR(loop.PointAtDistance(loop.Length()), kWiggle.front(), 1e-5f);
    EXPECT_VEC_NEAR(loop.PointAtDistance(loop.Length() + 1, EndMode::Loop), loop.PointAtDistance(1),
                    1e-3f);
}

TEST(BezierCurve, PassesThroughThePointsAndEqualStepsAreEqualLengths) {
    for (bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed" : "open");
        const BezierCurve curve(kWiggle, closed);
        for (std::size_t i = 0; i < kWiggle.size(); ++i)
            EXPECT_VEC_NEAR(curve.PointAtDistance(curve.DistanceAtPoint(i)), kWiggle[i], 1e-4f);

        const int steps = 200;
        const float step = curve.Length() / steps;
        Vec3 previous = curve.PointAtDistance(0);
        for (int i = 1; i <= steps; ++i) {
            const Vec3 p = curve.PointAtDistance(step * i);
            // The straight distance between two neighbouring samples is slightly shorter than the
            // curve between them, so the steps match only within 0.3 percent.
            EXPECT_NEAR(Vec3::Distance(previous, p), step, step * 0.003f) << "step " << i;
            previous = p;
        }
    }
}

TEST(BezierPath, WorldPointsFollowTheObjectAndItsParents) {
    World world;
    GameObject* parent = world.CreateObject("parent");
    GameObject* route = world.CreateObject("route", parent);
    route->transform().SetLocalPosition({5, 1, 0});
    route->transform().SetLocalRotation(90);
    route->transform().SetLocalScale({2, 2, 2});
    auto* path = route->AddComponent<BezierPath>();
    path->SetPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
    // Local x runs up the world y axis, twice as long.
    EXPECT_NEAR(path->Length(), 4, 1e-4f);
    // Distance counts in world units: 1 along is half a local unit, which is scaled to 1, turned
    // onto the y axis and moved by (5, 1), giving (5, 2).
    EXPECT_VEC_NEAR(path->PointAtDistance(1), Vec3(5, 2, 0), 1e-4f);
    EXPECT_VEC_NEAR(path->PointAtDistance(4), Vec3(5, 5, 0), 1e-4f);

    // The points are not set again between these checks, so a length or position kept from an
    // earlier query must not outlive a move of the object or its parent.
    route->transform().SetLocalPosition({0, 0, 0});
    EXPECT_VEC_NEAR(path->PointAtDistance(1), Vec3(0, 1, 0), 1e-4f);
    parent->transform().SetLocalPosition({-3, 0, 0});
    EXPECT_VEC_NEAR(path->PointAtDistance(1), Vec3(-3, 1, 0), 1e-4f);

    path->SetPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, true);
    // The straight sides are 1, 1 and √2, doubled by the scale to about 6.83, and a curve through
    // the corners cannot be shorter.
    EXPECT_GT(path->Length(), 2 * (2 + std::sqrt(2.0f)) - 0.01f) << "the closing leg counts";
    EXPECT_VEC_NEAR(path->PointAtDistance(path->Length()), Vec3(-3, 0, 0), 1e-4f);
}

TEST(BezierPath, TooFewPointsAreReportedAndGiveAFixedPoint) {
    World world;
    GameObject* route = world.CreateObject("route");
    route->transform().SetPosition({2, 3, 0});
    auto* path = route->AddComponent<BezierPath>();
    LogCapture log;
    // With no points the answer is the object's own position; with the single point (1, 0, 0)
    // below it is that point in world space, (3, 3, 0), whatever the distance.
    EXPECT_VEC_NEAR(path->PointAtDistance(5), Vec3(2, 3, 0), 1e-6f);
    EXPECT_TRUE(log.Contains("BezierPath on 'route': 0 point(s)"));
    // Setting points allows one new warning, so the two queries after it add one between them and
    // the total is 2.
    path->SetPoints({{1, 0, 0}});
    EXPECT_EQ(path->Length(), 0);
    EXPECT_VEC_NEAR(path->PointAtDistance(5, EndMode::Loop), Vec3(3, 3, 0), 1e-6f);
    EXPECT_TRUE(log.Contains("1 point(s)"));
    EXPECT_EQ(log.Count(LogLevel::Warning), 2) << "once per setting, not per query";
}
