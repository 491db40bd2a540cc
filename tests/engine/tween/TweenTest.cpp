/*
 * Steps a real World frame by frame and compares positions, values and callback logs with numbers
 * worked out by hand. A test starts tweens through the static Tween functions, advances time with
 * RunFor or Frames, then reads the target objects, the counters its hooks fill and the Tween
 * handles. Where plain fractions are wanted the test sets linear easing, so half the time is half
 * the way; where the default ease is kept, half the time is three quarters of the way. Expected
 * times are chosen to fit the frame step, so changing a step or duration shifts the numbers that
 * depend on it.
 */
#include "engine/tween/Tween.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"

using namespace Engine;

namespace {

// A step that divides the event times used below, so events land on a frame: 0.25 s is 5 frames
// and 1.2 s is 24.
constexpr float kDt = 0.05f;

// Runs frames until `seconds` more of scaled game time have passed.
void RunFor(World& world, double seconds, float dt = kDt) {
    // Stops on the first frame at or past the end, so a length that is not a multiple of dt
    // overshoots by less than one frame. Zero or negative seconds run no frame at all.
    const double end = world.time().time + seconds;
    // The tolerance absorbs the rounding of summed steps; without it a sum a hair short of the end
    // would cost one more frame. Game time must be moving: with timeScale at 0 this loop would not
    // finish.
    while (world.time().time + 1e-6 < end)
        world.Frame(dt);
}

// Counts frames instead of game time, so it also ends while timeScale is 0. Thirty frames of 1/60
// s make half a second.
void Frames(World& world, int count, float dt = kDt) {
    for (int i = 0; i < count; ++i)
        world.Frame(dt);
}

// The do/while (0) makes the three checks one statement, usable after an if without braces. The
// copies evaluate each argument once. A braced list with commas would be split into several macro
// arguments, so callers spell out Vec3(...).
#define EXPECT_VEC_NEAR(a, b, eps)          \
    do {                                    \
        const Vec3 va = (a), vb = (b);      \
        EXPECT_NEAR(va.x, vb.x, eps) << #a; \
        EXPECT_NEAR(va.y, vb.y, eps) << #a; \
        EXPECT_NEAR(va.z, vb.z, eps) << #a; \
    } while (0)

// Gives each TEST_F a fresh world with one object at the origin. Tests that loop over cases use
// plain TEST and build their own World per case instead.
class TweenTest : public ::testing::Test {
protected:
    // Must stay the first member: members are initialised in declaration order, and the two below
    // are obtained from the world.
    World world;
    GameObject* obj = world.CreateObject("obj");
    TweenSystem& tweens = world.System<TweenSystem>();
};

}  // namespace

TEST(Ease, ValuesAtKeyPoints) {
    struct Case {
        Ease ease;
        float t, expected;
    };
    // Worked by hand from the curves. OutQuad at 0.25 is 1 - 0.75 * 0.75 = 0.4375; InOutCubic at
    // 0.25 is 4 * 0.25^3 = 0.0625, and at 0.75 its mirror image, 1 - 0.0625 = 0.9375.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},       {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},       {Ease::OutQuad, 0.25f, 0.4375f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},      {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.75f, 0.9375f},
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(EaseValue(c.ease, c.t), c.expected)
            << "ease " << int(c.ease) << " at " << c.t;
        // The ends are compared exactly, not nearly: a curve that gave 0.9999 at 1 would leave a
        // finished tween short of its target.
        EXPECT_EQ(EaseValue(c.ease, 0), 0.0f) << int(c.ease);
        EXPECT_EQ(EaseValue(c.ease, 1), 1.0f) << int(c.ease);
        EXPECT_EQ(EaseValue(c.ease, 2), 1.0f) << "clamped: " << int(c.ease);
    }
}

TEST_F(TweenTest, MoveReachesItsExactEndOnceWithTheDefaultEase) {
    obj->transform().SetPosition({1, 2, 0});
    // 0.1 and 0.3 have no exact float form, so start + (end - start) could miss them by a bit. The
    // exact comparison after the last frame demands the given end value itself.
    const Vec3 to{0.1f, 0.3f, 0};
    int completes = 0;
    std::vector<TweenEnd> ends;
    Tween t = Tween::Move(*obj, to, 1.0f).OnComplete([&] { ++completes; }).OnEnd([&](TweenEnd e) {
        ends.push_back(e);
    });
    // Frames of 1/60 s do not add up to exact halves, hence the tolerance here; the end is still
    // required to be exact.
    Frames(world, 30, 1.0f / 60);
    // Ease-out-quad at half time is three quarters of the way.
    EXPECT_VEC_NEAR(obj->transform().position(), Vec3(1 - 0.9f * 0.75f, 2 - 1.7f * 0.75f, 0),
                    1e-4f);
    EXPECT_EQ(completes, 0);
    Frames(world, 30, 1.0f / 60);
    EXPECT_EQ(obj->transform().position(), to);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(ends, std::vector<TweenEnd>{TweenEnd::Completed});
    EXPECT_TRUE(t.IsComplete());
    EXPECT_FALSE(t.IsActive());

    // Moves the object after the tween has ended. A tween still writing would pull it back to its
    // end position within the next frames.
    obj->transform().SetPosition({5, 5, 0});
    Frames(world, 30, 1.0f / 60);
    EXPECT_EQ(obj->transform().position(), Vec3(5, 5, 0)) << "an ended tween writes nothing";
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST(TweenProperties, EachReachesItsEndAndLeavesTheOtherAxesAlone) {
    // Storage for the tweens that work through getters and setters instead of a transform. The
    // starting values matter: alpha fades from 1, while value and plain are written from outside
    // the object.
    struct Probe {
        float alpha = 1;
        Vec3 value;
        float plain = 0;
    };
    // One property to tween: make starts it for one second, read fetches what it changes as a
    // Vec3, and half and end are the values expected at 0.5 s and 1 s. Single numbers are read
    // into x with y and z at 0.
    struct Case {
        const char* name;
        std::function<Tween(GameObject&, Probe&)> make;
        std::function<Vec3(GameObject&, Probe&)> read;
        Vec3 half, end;
    };
    auto world = [](GameObject& o, Probe&) { return o.transform().position(); };
    auto local = [](GameObject& o, Probe&) { return o.transform().localPosition(); };
    auto scale = [](GameObject& o, Probe&) { return o.transform().localScale(); };
    // The object sits at local (1, 1) under a parent at (10, 0) scaled by 2: world (12, 2).
    const Case cases[] = {
        {"Move",
         [](GameObject& o, Probe&) {
             // Takes world coordinates: from (12, 2) to (20, 4), half way is (16, 3). Read as
             // local coordinates the result would be scaled and shifted by the parent.
             return Tween::Move(o, {20, 4, 0}, 1);
         },
         world,
         {16, 3, 0},
         {20, 4, 0}},
        {"MoveX",
         [](GameObject& o, Probe&) { return Tween::MoveX(o, 20, 1); },
         world,
         {16, 2, 0},
         {20, 2, 0}},
        {"MoveY",
         [](GameObject& o, Probe&) { return Tween::MoveY(o, 4, 1); },
         world,
         {12, 3, 0},
         {12, 4, 0}},
        {"LocalMove",
         [](GameObject& o, Probe&) {
             // The same object measured in its parent's space: from (1, 1) to (3, 5), half way is
             // (2, 3), whatever the parent's position and scale.
             return Tween::LocalMove(o, {3, 5, 0}, 1);
         },
         local,
         {2, 3, 0},
         {3, 5, 0}},
        {"LocalMoveX",
         [](GameObject& o, Probe&) { return Tween::LocalMoveX(o, 3, 1); },
         local,
         {2, 1, 0},
         {3, 1, 0}},
        {"LocalMoveY",
         [](GameObject& o, Probe&) { return Tween::LocalMoveY(o, 5, 1); },
         local,
         {1, 3, 0},
         {1, 5, 0}},
        {"Scale",
         [](GameObject& o, Probe&) { return Tween::Scale(o, 3.0f, 1); },
         scale,
         {2, 2, 2},
         {3, 3, 3}},
        {"ScaleX",
         [](GameObject& o, Probe&) { return Tween::ScaleX(o, 3, 1); },
         scale,
         {2, 1, 1},
         {3, 1, 1}},
        {"ScaleY",
         [](GameObject& o, Probe&) { return Tween::ScaleY(o, 3, 1); },
         scale,
         {1, 2, 1},
         {1, 3, 1}},
        {"LocalRotate",
         [](GameObject& o, Probe&) { return Tween::LocalRotate(o, 90, 1); },
         [](GameObject& o, Probe&) { return Vec3(o.transform().localRotation(), 0, 0); },
         {45, 0, 0},
         {90, 0, 0}},
        {"Fade",
         [](GameObject& o, Probe& p) {
             // The start comes from the getter, not from an argument: from 1 to 0.2, half way is
             // 0.6.
             return Tween::Fade(
                 o, [&p] { return p.alpha; }, [&p](float a) { p.alpha = a; }, 0.2f, 1);
         },
         [](GameObject&, Probe& p) { return Vec3(p.alpha, 0, 0); },
         {0.6f, 0, 0},
         {0.2f, 0, 0}},
        {"To(Vec3)",
         [](GameObject&, Probe& p) {
             return Tween::To([&p] { return p.value; }, [&p](Vec3 v) { p.value = v; }, {2, 4, 6},
                              1);
         },
         [](GameObject&, Probe& p) { return p.value; },
         {1, 2, 3},
         {2, 4, 6}},
        {"Value",
         [](GameObject&, Probe& p) {
             // Has no getter, so the start is passed in: from 5 to 15, half way is 10.
             return Tween::Value(5, 15, 1, [&p](float v) { p.plain = v; });
         },
         [](GameObject&, Probe& p) { return Vec3(p.plain, 0, 0); },
         {10, 0, 0},
         {15, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per case keeps one property's changes from becoming the start values of the
        // next.
        World w;
        GameObject* parent = w.CreateObject("parent");
        parent->transform().SetLocalPosition({10, 0, 0});
        parent->transform().SetLocalScale({2, 2, 2});
        GameObject* o = w.CreateObject("o", parent);
        o->transform().SetLocalPosition({1, 1, 0});
        Probe probe;
        // Replaces the default ease before the first frame runs. With the default, the half-time
        // checks would see three quarters of the change.
        Tween t = c.make(*o, probe).SetEase(Ease::Linear);
        RunFor(w, 0.5);
        EXPECT_VEC_NEAR(c.read(*o, probe), c.half, 1e-4f);
        RunFor(w, 0.5);
        EXPECT_VEC_NEAR(c.read(*o, probe), c.end, 1e-5f);
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST(TweenRotate, ShortWayOrBeyond360) {
    struct Case {
        float from, to;
        RotateMode mode;
        float half, end;
    };
    // The end is the angle as given, while the way there depends on the mode. Shortest from 350 to
    // 10 turns +20, so half way reads 360, not wrapped to 0, and the last frame writes 10 rather
    // than 370. From 0 to 270 it turns -90, passing -45. From 0 to 360 there is nothing to turn,
    // yet the end still reads 360.
    const Case cases[] = {
        {0, 360, RotateMode::Beyond360, 180, 360}, {0, 360, RotateMode::Shortest, 0, 360},
        {350, 10, RotateMode::Shortest, 360, 10},  {10, 350, RotateMode::Shortest, 0, 350},
        {0, 270, RotateMode::Shortest, -45, 270},  {0, 270, RotateMode::Beyond360, 135, 270},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        World w;
        GameObject* o = w.CreateObject("o");
        o->transform().SetRotation(c.from);
        Tween::Rotate(*o, c.to, 1, c.mode).SetEase(Ease::Linear);
        RunFor(w, 0.5);
        EXPECT_NEAR(o->transform().rotation(), c.half, 1e-3f);
        RunFor(w, 0.5);
        EXPECT_FLOAT_EQ(o->transform().rotation(), c.end);
    }

    // A full turn, again and again.
    World w;
    GameObject* o = w.CreateObject("o");
    Tween spin =
        Tween::Rotate(*o, 360, 5, RotateMode::Beyond360).SetEase(Ease::Linear).SetLoops(-1);
    // One turn takes 5 s, 72 degrees a second: 2.5 s gives 180 and 4.9 s gives 352.8. At 7.5 s the
    // second loop is half done and reads 180 again, so the angle starts over instead of growing to
    // 540.
    RunFor(w, 2.5);
    EXPECT_NEAR(o->transform().rotation(), 180, 1e-3f);
    RunFor(w, 2.4);
    EXPECT_NEAR(o->transform().rotation(), 352.8f, 1e-3f);
    RunFor(w, 2.6);
    EXPECT_NEAR(o->transform().rotation(), 180, 1e-3f);
    EXPECT_TRUE(spin.IsActive());
}

TEST_F(TweenTest, ZeroTimeScaleAndPauseFreezeTweens) {
    Tween t = Tween::MoveX(*obj, 10, 1).SetEase(Ease::Linear);
    bool fired = false;
    // Runs beside the tween with its callback at 0.6 s, a moment after the clock is stopped at 0.5
    // s, so an early firing would show up.
    auto seq = Tween::Sequence();
    seq.AppendInterval(0.6f).AppendCallback([&] { fired = true; });
    RunFor(world, 0.5);
    EXPECT_NEAR(obj->transform().position().x, 5, 1e-4f);

    world.time().timeScale = 0;
    // Frames, not RunFor: with the time scale at 0 the game clock stands still and RunFor would
    // wait for it without end.
    Frames(world, 60);
    EXPECT_NEAR(obj->transform().position().x, 5, 1e-4f);
    EXPECT_FALSE(fired) << "a sequence freezes too";
    EXPECT_TRUE(t.IsPlaying()) << "the game is paused, not the tween";
    world.time().timeScale = 1;

    // Pausing the handle stops only this tween. The sequence goes on from 0.5 to 0.75 s and fires
    // its callback on the way, while x stays at 5.
    t.Pause();
    RunFor(world, 0.25);
    EXPECT_NEAR(obj->transform().position().x, 5, 1e-4f);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    // Play continues from where Pause stopped, so the 0.25 s spent paused do not count: half a
    // second plus a quarter gives 7.5.
    t.Play();
    RunFor(world, 0.25);
    EXPECT_NEAR(obj->transform().position().x, 7.5f, 1e-4f);
    RunFor(world, 0.25);
    EXPECT_EQ(obj->transform().position().x, 10);
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, DelayHoldsTheStartAndStartValuesAreReadWhenItBegins) {
    Tween t = Tween::MoveX(*obj, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    RunFor(world, 0.4);
    EXPECT_EQ(obj->transform().position().x, 0);
    obj->transform().SetPosition({5, 0, 0});  // moved before the tween begins
    // Reaches 1.0 s, half a second after the delay ran out. Starting from 5, half way to 10 is
    // 7.5; a start value read at creation, 0, would have given 5.
    RunFor(world, 0.6);
    EXPECT_NEAR(obj->transform().position().x, 7.5f, 1e-4f);
    RunFor(world, 0.5);
    EXPECT_EQ(obj->transform().position().x, 10);
    EXPECT_TRUE(t.IsComplete());
}

TEST_F(TweenTest, AppendJoinInsertAndCallbacksRunAtTheirTimes) {
    GameObject* other = world.CreateObject("other");
    std::vector<std::pair<std::string, double>> log;
    // Makes a callback that records its name and the game time. The name is captured by value
    // because the parameter is gone by the time the callback runs; log is captured by reference
    // and must outlive the sequence.
    auto mark = [&](std::string name) {
        return [&log, this, name] { log.emplace_back(name, world.time().time); };
    };
    auto seq = Tween::Sequence();
    // Append places a tween at the end of the sequence so far, Join at the start of the one
    // appended last, and Insert at an absolute time. The joined tween is shorter than its
    // neighbour, so the next Append still begins at 1.
    seq.Append(Tween::MoveX(*obj, 1, 1).OnComplete(mark("A")))                      // 0 .. 1
        .Join(Tween::ScaleX(*obj, 2, 0.5f).OnComplete(mark("B")))                   // 0 .. 0.5
        .Append(Tween::MoveY(*obj, 1, 0.5f).OnComplete(mark("C")))                  // 1 .. 1.5
        .AppendInterval(0.5f)                                                       // .. 2
        .AppendCallback(mark("D"))                                                  // 2
        .Insert(0.25f, Tween::LocalRotate(*other, 90, 0.5f).OnComplete(mark("E")))  // .. 0.75
        .InsertCallback(1.2f, mark("F"))
        .OnComplete(mark("sequence"));
    RunFor(world, 3);
    // Sorted by time, not by the order of the calls above. D and the sequence's own completion
    // share 2.0, and the callback has to come first.
    const std::vector<std::pair<std::string, double>> expected = {
        {"B", 0.5}, {"E", 0.75}, {"A", 1.0}, {"F", 1.2}, {"C", 1.5}, {"D", 2.0}, {"sequence", 2.0},
    };
    ASSERT_EQ(log.size(), expected.size());
    for (std::size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 1e-4) << log[i].first;
    }
    EXPECT_EQ(obj->transform().position(), Vec3(1, 1, 0));
    EXPECT_EQ(obj->transform().localScale().x, 2);
    EXPECT_EQ(other->transform().localRotation(), 90);
}

TEST_F(TweenTest, EndlessSequenceRepeatsItsCallbacksEveryLoopEvenAcrossLongFrames) {
    int atStart = 0, middle = 0, atEnd = 0, completes = 0, kills = 0;
    auto seq = Tween::Sequence();
    // A callback at time 0 runs as each loop begins, one at the very end as it closes. At a whole
    // second both are due: the end of one loop and the start of the next.
    seq.InsertCallback(0, [&] { ++atStart; })
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++middle; })
        .AppendInterval(0.5f)
        .AppendCallback([&] { ++atEnd; })
        .SetLoops(-1)
        .OnComplete([&] { ++completes; })
        .OnKill([&] { ++kills; });
    RunFor(world, 3.25);
    EXPECT_EQ(atStart, 4);  // 0, 1, 2, 3
    EXPECT_EQ(middle, 3);   // 0.5, 1.5, 2.5
    EXPECT_EQ(atEnd, 3);    // 1, 2, 3
    // The frame spans the events at 3.5, 4, 4.5 and 5, so each counter must rise by two. Looking
    // only at where the frame lands would lose a loop's callbacks.
    world.Frame(2.0f);      // two whole loops in one frame: 5.25
    EXPECT_EQ(atStart, 6);
    EXPECT_EQ(middle, 5);
    EXPECT_EQ(atEnd, 5);
    EXPECT_TRUE(seq.IsActive());
    // An endless sequence ends by being killed, which reports OnKill and not OnComplete.
    seq.Kill();
    RunFor(world, 2);
    EXPECT_EQ(middle, 5);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 1);
}

TEST(TweenLoops, OwnLoopCountInsideAnEndlessSequence) {
    // Scale to 1.1 over 0.3 s three times, then wait 1 s, forever: one outer loop is 1.9 s.
    struct Case {
        LoopType type;
        std::vector<std::pair<double, float>> samples;  // (time, scale)
    };
    // In the first outer loop both types end the third run at 1.1 and hold it through the wait.
    // Restart begins each run at 1, so 0.45 s is half way up again; Yoyo runs up, down and up, so
    // it is back at 1.0 at 0.6 s. The second outer loop starts at 1.9 s, which makes 2.05 s the
    // same point as 0.15 s.
    const Case cases[] = {
        {LoopType::Restart,
         {{0.15, 1.05f},
          {0.45, 1.05f},
          {0.75, 1.05f},
          {1.0, 1.1f},
          {1.85, 1.1f},
          {2.05, 1.05f},
          {2.35, 1.05f}}},
        {LoopType::Yoyo,
         {{0.15, 1.05f},
          {0.3, 1.1f},
          {0.45, 1.05f},
          {0.6, 1.0f},
          {0.75, 1.05f},
          {1.0, 1.1f},
          {2.05, 1.05f},
          {2.2, 1.1f},
          {2.35, 1.05f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type == LoopType::Restart ? "restart" : "yoyo");
        World w;
        GameObject* button = w.CreateObject("button");
        int innerCompletes = 0;
        auto seq = Tween::Sequence(*button);
        seq.Append(Tween::Scale(*button, 1.1f, 0.3f)
                       .SetEase(Ease::Linear)
                       .SetLoops(3, c.type)
                       .OnComplete([&] { ++innerCompletes; }))
            .AppendInterval(1)
            .SetLoops(-1);
        for (const auto& [time, scale] : c.samples) {
            // Samples are absolute times, so only the time still missing is run.
            RunFor(w, time - w.time().time);
            EXPECT_NEAR(button->transform().localScale().x, scale, 1e-4f) << "at " << time;
        }
        // The inner completion counts once for its three runs together, at 0.9 s. The next comes
        // at 1.9 + 0.9 = 2.8 s, just before the check at 2.85 s.
        EXPECT_EQ(innerCompletes, 1);
        RunFor(w, 2.85 - w.time().time);
        EXPECT_EQ(innerCompletes, 2);
    }
}

TEST_F(TweenTest, RelativeMovesSumAndRestartLoopsComeBackWithoutDrift) {
    obj->transform().SetPosition({0, 1, 0});
    auto outro = Tween::Sequence();
    // Each relative move starts from where the object is when its turn comes: 1 - 2 = -1 at 0.3 s,
    // then -1 + 25 = 24 at 1.3 s. Offsets fixed at creation would have ended at 26.
    outro.AppendInterval(0.1f)
        .Append(Tween::MoveBy(*obj, {0, -2, 0}, 0.2f))
        .Append(Tween::MoveBy(*obj, {0, 25, 0}, 1));
    RunFor(world, 0.3);
    EXPECT_FLOAT_EQ(obj->transform().position().y, -1);
    RunFor(world, 1);
    EXPECT_FLOAT_EQ(obj->transform().position().y, 24);
    EXPECT_EQ(obj->transform().position().x, 0);
    EXPECT_TRUE(outro.IsComplete());

    GameObject* logo = world.CreateObject("logo");
    logo->transform().SetLocalPosition({0, 3, 0});
    auto bob = Tween::Sequence();
    bob.Append(Tween::LocalMoveY(*logo, 30, 0.6f).SetRelative().SetEase(Ease::Linear))
        .Append(Tween::LocalMoveY(*logo, -30, 0.6f).SetRelative().SetEase(Ease::Linear))
        .SetLoops(-1);
    // One loop takes 1.2 s, from 3 up to 33 and back down. After ten loops, at 12.0, it must be at
    // 3 again, and at 12.3 half way up at 18; an error added per loop would show here.
    const std::pair<double, float> samples[] = {{0.3, 18}, {0.6, 33}, {1.2, 3},  {1.8, 33},
                                                {2.4, 3},  {12.0, 3}, {12.3, 18}};
    // The first half of the test has already used up game time, so the samples count from here.
    const double start = world.time().time;
    for (const auto& [time, y] : samples) {
        RunFor(world, start + time - world.time().time);
        EXPECT_NEAR(logo->transform().localPosition().y, y, 1e-3f) << "at " << time;
    }
}

TEST_F(TweenTest, PathMovePassesThroughThePointsAtTheirLengthFractions) {
    // From (0,0) through (3,0) and (3,4) and back: legs of 3, 4 and 5, at 1 unit a second.
    Tween loop = Tween::Path(*obj, {{3, 0, 0}, {3, 4, 0}}, 12, true).SetEase(Ease::Linear);
    // At 5 s the path is 3 + 2 units along, which is (3, 2). At 9.5 s it is half way along the
    // closing leg of 5, at (1.5, 2). Splitting the time evenly between legs would miss these
    // points.
    const std::pair<double, Vec3> samples[] = {
        {1.5, {1.5f, 0, 0}}, {3, {3, 0, 0}}, {5, {3, 2, 0}}, {7, {3, 4, 0}}, {9.5, {1.5f, 2, 0}},
    };
    for (const auto& [time, point] : samples) {
        RunFor(world, time - world.time().time, 0.5f);
        EXPECT_VEC_NEAR(obj->transform().position(), point, 1e-4f);
    }
    RunFor(world, 12 - world.time().time, 0.5f);
    EXPECT_EQ(obj->transform().position(), Vec3(0, 0, 0));
    EXPECT_TRUE(loop.IsComplete());

    // Open, local, with the default ease: three quarters of the length at half time.
    GameObject* parent = world.CreateObject("parent");
    // The offset makes a mix-up of local and world coordinates obvious. The path is 8 units long,
    // so three quarters is 6: the whole first leg and half of the second.
    parent->transform().SetPosition({100, 0, 0});
    GameObject* child = world.CreateObject("child", parent);
    Tween::LocalPath(*child, {{4, 0, 0}, {4, 4, 0}}, 2);
    RunFor(world, 1);
    EXPECT_VEC_NEAR(child->transform().localPosition(), Vec3(4, 2, 0), 1e-4f);
    RunFor(world, 1);
    EXPECT_EQ(child->transform().localPosition(), Vec3(4, 4, 0));
}

TEST_F(TweenTest, KillPauseAndResumeEveryTweenOfOneTarget) {
    GameObject* other = world.CreateObject("other");
    int completes = 0, kills = 0, sequenceCalls = 0, otherCompletes = 0;
    Tween::MoveX(*obj, 10, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tween::Scale(*obj, 2.0f, 1).OnComplete([&] { ++completes; }).OnKill([&] { ++kills; });
    Tween::Sequence(*obj).AppendInterval(0.8f).AppendCallback([&] { ++sequenceCalls; });
    Tween::MoveX(*other, 10, 1).OnComplete([&] { ++otherCompletes; });
    // A sequence bound to the object counts as one entry beside its two tweens.
    EXPECT_EQ(tweens.CountTweensOf(*obj), 3);

    EXPECT_EQ(Tween::PauseTweensOf(*obj), 3);
    RunFor(world, 0.5);
    EXPECT_EQ(obj->transform().position().x, 0);
    EXPECT_GT(other->transform().position().x, 0);
    EXPECT_EQ(Tween::ResumeTweensOf(*obj), 3);
    RunFor(world, 0.5);
    const Vec3 frozen = obj->transform().position();
    EXPECT_GT(frozen.x, 0);

    // Strikes at 0.5 s of running time, before the tweens end at 1 s and the sequence's callback
    // is due at 0.8 s. Three are killed but only two kills are counted, since the sequence has no
    // OnKill hook.
    EXPECT_EQ(Tween::KillTweensOf(*obj), 3);
    RunFor(world, 1);
    EXPECT_EQ(obj->transform().position(), frozen);
    EXPECT_EQ(completes, 0);
    EXPECT_EQ(kills, 2);
    EXPECT_EQ(sequenceCalls, 0);
    EXPECT_EQ(otherCompletes, 1);
    EXPECT_EQ(tweens.CountTweensOf(*obj), 0);
    EXPECT_EQ(Tween::KillTweensOf(*obj), 0);
}

TEST_F(TweenTest, KillCompletingJumpsToTheEndFirst) {
    int completes = 0, calls = 0, kills = 0;
    auto complete = [&] { ++completes; };
    Tween move = Tween::MoveX(*obj, 10, 10).OnComplete(complete).OnKill([&] { ++kills; });
    GameObject* button = world.CreateObject("button");
    Tween pulse = Tween::ScaleX(*button, 2, 1).SetLoops(-1, LoopType::Yoyo).OnComplete(complete);
    auto seq = Tween::Sequence();
    seq.AppendInterval(5)
        .AppendCallback([&] { ++calls; })
        .AppendInterval(5)
        .AppendCallback([&] { ++calls; })
        .OnComplete(complete);
    // At 5.5 s the move is half through its time, the pulse is in its sixth run, going back down
    // to 1, and the sequence is between its two callbacks.
    RunFor(world, 5.5);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(move.IsActive() && pulse.IsActive() && seq.IsActive());
    // Killing with true finishes the tween within the call, so the values are checked without
    // another frame. It counts as completion: OnComplete runs and OnKill does not.
    move.Kill(true);
    pulse.Kill(true);
    seq.Kill(true);
    EXPECT_EQ(obj->transform().position().x, 10);
    EXPECT_EQ(button->transform().localScale().x, 1) << "the loop under way (backwards) ends";
    EXPECT_EQ(calls, 2) << "the callback jumped over runs";
    EXPECT_EQ(completes, 3);
    EXPECT_EQ(kills, 0);
    EXPECT_TRUE(move.IsComplete() && pulse.IsComplete() && seq.IsComplete());
    // Passes the 10 s at which the move and the sequence would have ended by themselves, to show
    // nothing completes twice.
    RunFor(world, 6);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(completes, 3);
}

TEST_F(TweenTest, DestroyedTargetEndsSilentlyWhileAnInactiveOneKeepsRunning) {
    struct Fader : Component {
        float alpha = 1;
    };
    auto* fader = obj->AddComponent<Fader>();
    int callbacks = 0;
    std::vector<TweenEnd> ends;
    auto count = [&] { ++callbacks; };
    auto end = [&](TweenEnd e) { ends.push_back(e); };
    // The setter would touch freed memory if it ran after the object is gone.
    Tween::Fade(
        *obj, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0, 1)
        .OnComplete(count)
        .OnKill(count)
        .OnEnd(end);
    Tween::MoveX(*obj, 5, 1).OnComplete(count).OnKill(count).OnEnd(end);
    // No target of its own: it takes the one of its first tween.
    auto seq = Tween::Sequence();
    // A third owner of the same target, so losing the object must report three ends: the fade, the
    // move and this sequence.
    seq.Append(Tween::ScaleX(*obj, 2, 0.5f)).AppendCallback(count).OnComplete(count).OnEnd(end);

    // A sequence bound elsewhere goes on; its tween of the lost object is skipped.
    GameObject* keeper = world.CreateObject("keeper");
    int keeperCalls = 0;
    Tween::Sequence(*keeper)
        .Append(Tween::MoveX(*obj, 5, 1))
        .Join(Tween::MoveX(*keeper, 2, 1))
        .AppendCallback([&] { ++keeperCalls; });

    GameObject* hidden = world.CreateObject("hidden");
    hidden->SetActive(false);
    bool hiddenDone = false;
    Tween::MoveX(*hidden, 3, 1).OnComplete([&] { hiddenDone = true; });

    RunFor(world, 0.25);
    // Happens in the middle of all the tweens. Neither OnComplete nor OnKill may run for the lost
    // object; only OnEnd hears of it, with its own reason.
    world.Destroy(obj);
    RunFor(world, 1.5);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(ends, std::vector<TweenEnd>(3, TweenEnd::TargetDestroyed));
    EXPECT_EQ(keeperCalls, 1);
    EXPECT_EQ(keeper->transform().position().x, 2);
    EXPECT_TRUE(hiddenDone);
    EXPECT_EQ(hidden->transform().position().x, 3);
    EXPECT_EQ(tweens.ActiveCount(), 0u);
}

TEST_F(TweenTest, CallbacksMayKillAndStartTweens) {
    // A callback that kills its own sequence: what follows it does not run.
    int after = 0, killed = 0;
    // Captured by reference in its own callback, so the variable has to stay alive as long as the
    // sequence can run.
    Sequence seq = Tween::Sequence();
    seq.AppendInterval(0.1f)
        .AppendCallback([&] { seq.Kill(); })
        .AppendCallback([&] { ++after; })
        .OnKill([&] { ++killed; });
    RunFor(world, 0.5);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(killed, 1);

    // A zigzag: each hop starts the next one from its completion.
    int hops = 0;
    std::function<void()> hop = [&] {
        ++hops;
        // Odd hops go to 1 and even ones to 0. Five tweens are started and the sixth call starts
        // none, so the object rests at 1.
        if (hops < 6) Tween::MoveX(*obj, hops % 2 ? 1.0f : 0.0f, 0.25f).OnComplete(hop);
    };
    hop();
    RunFor(world, 3);
    EXPECT_EQ(hops, 6);
    EXPECT_EQ(obj->transform().position().x, 1);
    EXPECT_EQ(tweens.ActiveCount(), 0u);

    // Completing from a callback: the killed tween's own hooks run once.
    int completes = 0;
    Tween target = Tween::MoveY(*obj, 3, 1).OnComplete([&] { ++completes; });
    Tween::Value(0, 1, 0.1f, [](float) {}).OnComplete([&] { Tween::KillTweensOf(*obj, true); });
    // Half a second is too short for the one-second move, so reaching 3 must come from the
    // completing kill at 0.1 s.
    RunFor(world, 0.5);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(obj->transform().position().y, 3);
    EXPECT_FALSE(target.IsActive());

    // A throwing callback is logged; the callbacks after it and the other tweens go on.
    LogCapture log;
    int survivors = 0;
    // Adding a second OnComplete keeps the first, and they run in the order added. The first one
    // throws, so the second proves that the exception does not cut the list short.
    Tween::Value(0, 1, 0.1f, [](float) {
    }).OnComplete([] {
          throw std::runtime_error("boom");
      }).OnComplete([&] { ++survivors; });
    Tween::Value(0, 1, 0.2f, [](float) {}).OnComplete([&] { ++survivors; });
    RunFor(world, 0.5);
    EXPECT_TRUE(log.Contains("Tween callback failed: boom"));
    EXPECT_EQ(survivors, 2);
}

TEST_F(TweenTest, BadSettingsAreReportedAndFallBackToTheDefault) {
    LogCapture log;
    Tween zero = Tween::MoveX(*obj, 4, -1);
    EXPECT_TRUE(log.Contains("Tween::MoveX: duration -1"));
    world.Frame(kDt);
    EXPECT_EQ(obj->transform().position().x, 4) << "plays as a zero-length tween";
    EXPECT_TRUE(zero.IsComplete());

    int completes = 0;
    Tween::ScaleX(*obj, 2, 0.2f).SetLoops(0).OnComplete([&] { ++completes; });
    EXPECT_TRUE(log.Contains("0 is not a loop count"));
    RunFor(world, 0.25);
    EXPECT_EQ(completes, 1) << "plays once";

    // A wrong use of the API together with part of the warning it must log.
    struct Case {
        const char* name;
        std::function<void()> misuse;
        const char* message;
    };
    const Case cases[] = {
        {"in two sequences",
         [&] {
             Tween t = Tween::MoveY(*obj, 1, 1);
             Tween::Sequence().Append(t);
             Tween::Sequence().Append(t);
         },
         "sits in another sequence"},
        {"into a begun sequence",
         [&] {
             Sequence s = Tween::Sequence();
             s.AppendInterval(1);
             // A frame has to pass before the Append, since building a sequence is still allowed
             // until it has begun.
             world.Frame(kDt);
             s.Append(Tween::MoveY(*obj, 1, 1));
         },
         "the sequence has begun"},
        {"endless inside", [&] { Tween::Sequence().Append(Tween::MoveY(*obj, 1, 1).SetLoops(-1)); },
         "endless loops cannot sit in a sequence"},
        {"yoyo sequence", [&] { Tween::Sequence().SetLoops(2, LoopType::Yoyo); },
         "a sequence cannot yoyo"},
        {"pausing a child",
         [&] {
             Tween t = Tween::MoveY(*obj, 1, 1);
             Tween::Sequence().Append(t);
             t.Pause();
         },
         "control the sequence instead"},
        {"negative interval", [&] { Tween::Sequence().AppendInterval(-2); }, "interval -2"},
    };
    for (const Case& c : cases) {
        // Cleared per case, so the count below covers this misuse alone: one warning, neither
        // silence nor a repeat.
        log.Clear();
        c.misuse();
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        EXPECT_EQ(log.Count(LogLevel::Warning), 1) << c.name;
    }
}

TEST(TweenHandles, StaleHandlesControlNothing) {
    World world;
    GameObject* o = world.CreateObject("o");
    Tween first = Tween::MoveX(*o, 1, 0.1f);
    RunFor(world, 0.2);
    ASSERT_TRUE(first.IsComplete());
    // The next tween is likely to reuse the pooled slot; the old handle must not reach it.
    Tween second = Tween::MoveX(*o, 5, 1);
    // Both calls go to a tween that has ended. They must neither disturb the second tween nor
    // change what the old handle reports: it still says complete.
    first.Kill();
    first.Pause();
    EXPECT_TRUE(second.IsPlaying());
    EXPECT_TRUE(first.IsComplete());
    Tween killed = Tween::MoveY(*o, 1, 1);
    // A plain kill leaves the handle neither active nor complete, which tells it apart from a
    // tween that finished.
    killed.Kill();
    EXPECT_FALSE(killed.IsComplete());
    EXPECT_FALSE(killed.IsActive());
    EXPECT_FALSE(Tween().IsActive());

    Tween orphan;
    {
        // The handle outlives the world that ran its tween, so asking it or killing it later must
        // cope with that world being destroyed.
        World inner;
        orphan = Tween::MoveX(*inner.CreateObject("x"), 1, 1);
        EXPECT_TRUE(orphan.IsActive());
    }
    EXPECT_FALSE(orphan.IsActive()) << "its world is gone";
    orphan.Kill();
}
