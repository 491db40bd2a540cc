/*
 * Checks delayed and repeating calls and awaited delays against game time that can be paused. Each
 * test advances its World by hand, mostly in frames of 1/60 s, so elapsed time follows from the
 * number of frames; a timeScale of 0 stops scaled time while unscaled time runs on. Delayed calls
 * belong to a component and end with it, whereas awaited delays use static AsyncLoop state that is
 * reset around the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {
struct Host : Component {};
constexpr float kFrame = 1.0f / 60.0f;

void RunFrames(World& world, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i)
        world.Frame(dt);
}
}  // namespace

TEST(DelayedCalls, RunInScaledTimeAndFreezeWhilePaused) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    // -1 means not fired yet, as a call that has fired stores a positive time.
    double firedAt = -1;
    host->Invoke("Go", 3.0f, [&] { firedAt = world.time().unscaledTime; });
    RunFrames(world, 60);  // 1 s
    world.time().timeScale = 0;
    RunFrames(world, 120);  // a 2 s pause
    world.time().timeScale = 1;
    // 60 + 119 running frames make 2.98 s, just short of the 3 s due. Two more pass it, with one
    // frame to spare for rounding.
    RunFrames(world, 119);
    EXPECT_LT(firedAt, 0);
    RunFrames(world, 2);
    EXPECT_NEAR(firedAt, 5.0, 0.02) << "3 s of game time plus the 2 s pause";
}

TEST(DelayedCalls, FireOnInactiveObjectsAndDieWithTheirComponent) {
    World world;
    GameObject* o = world.CreateObject("o");
    auto* host = o->AddComponent<Host>();
    int fired = 0;
    host->Invoke("A", 0.5f, [&] { ++fired; });
    o->SetActive(false);
    // 40 frames are 0.67 s, past the 0.5 s delay.
    RunFrames(world, 40);
    EXPECT_EQ(fired, 1) << "deactivation does not cancel a delayed call";

    host->Invoke("B", 0.5f, [&] { ++fired; });
    // The object goes at the end of the next frame, long before the 30 frames the call would need.
    world.Destroy(o);
    RunFrames(world, 60);
    EXPECT_EQ(fired, 1) << "destruction drops it";
}

TEST(DelayedCalls, CancelByNameAndRepeatingCalls) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    std::vector<std::string> order;
    host->Invoke("Keep", 0.2f, [&] { order.push_back("Keep"); });
    host->Invoke("Drop", 0.1f, [&] { order.push_back("Drop"); });
    EXPECT_TRUE(host->IsInvoking("Drop"));
    host->CancelInvoke("Drop");
    EXPECT_FALSE(host->IsInvoking("Drop"));
    int ticks = 0;
    // Ticks fall at about 0.5, 0.6 and 0.7 s, and the third cancels the series from inside its own
    // callback. Without that the 2 s run would give about 16.
    host->InvokeRepeating("Tick", 0.5f, 0.1f, [&] {
        if (++ticks == 3) host->CancelInvoke("Tick");
    });
    RunFrames(world, 120);
    EXPECT_EQ(order, std::vector<std::string>{"Keep"});
    EXPECT_EQ(ticks, 3);
}

TEST(DelayedCalls, EqualDueTimesFireInSchedulingOrder) {
    World world;
    auto* host = world.CreateObject("h")->AddComponent<Host>();
    std::vector<int> order;
    // i is captured by value because the loop variable is gone by the time the calls run.
    for (int i = 0; i < 5; ++i)
        host->Invoke("N", 0.25f, [&, i] { order.push_back(i); });
    RunFrames(world, 30);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
}

#include "engine/core/Async.h"

namespace {
// Both references are used after the waits, so world and log must outlive the coroutine. Adding
// 0.5 before the cut to int rounds the time to the nearest second.
Task<void> WaitBoth(World& world, std::vector<std::string>& log) {
    co_await DelayScaled(1.0);
    log.push_back("scaled at " + std::to_string(int(world.time().unscaledTime + 0.5)));
    co_await Delay(1.0);
    log.push_back("real at " + std::to_string(int(world.time().unscaledTime + 0.5)));
}
}  // namespace

TEST(AsyncInTheFrameLoop, ScaledDelaysFreezeWhilePausedAndRealOnesDoNot) {
    AsyncLoop::Reset();
    World world;
    std::vector<std::string> log;
    world.Frame(kFrame);
    auto task = WaitBoth(world, log);
    world.time().timeScale = 0;
    RunFrames(world, 120);  // 2 s paused: the scaled delay waits
    EXPECT_TRUE(log.empty());
    world.time().timeScale = 1;
    // 62 frames cover the 1 s delay with two to spare; the unscaled clock then reads about 2 + 1 =
    // 3 s.
    RunFrames(world, 62);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "scaled at 3");
    world.time().timeScale = 0;  // real time runs on through a pause
    RunFrames(world, 62);
    EXPECT_TRUE(task.IsDone());
    EXPECT_EQ(log.back(), "real at 4");
    AsyncLoop::Reset();
}
