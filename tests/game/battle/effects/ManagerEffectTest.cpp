#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerEffect.h"

using namespace App;

namespace {
struct Host : Engine::Component {};
}  // namespace

TEST(ManagerEffect, PulseLastsThreeSecondsOfRealTimeAtItsScale) {
    Engine::World world;
    auto* effect = world.CreateObject("effects")->AddComponent<ManagerEffect>();
    auto* host = world.CreateObject("host")->AddComponent<Host>();
    GameTest::RunFrames(world, 10);

    const double realStart = world.time().unscaledTime;
    const double gameStart = world.time().time;
    double delayedFiredAt = -1;
    effect->SetTimeScale(0.5f);
    host->Invoke("Half", 1.0f, [&] { delayedFiredAt = world.time().unscaledTime - realStart; });
    EXPECT_FLOAT_EQ(world.time().timeScale, 0.5f);

    ASSERT_TRUE(GameTest::RunUntil(
        world, [&] { return world.time().timeScale == 1.0f; }, 10));
    const double realElapsed = world.time().unscaledTime - realStart;
    EXPECT_NEAR(realElapsed, 3.0, 1.5 * GameTest::kFrame);
    EXPECT_NEAR(world.time().time - gameStart, 1.5, GameTest::kFrame)
        << "game time ran at half speed for the whole pulse";
    EXPECT_NEAR(delayedFiredAt, 2.0, 1.5 * GameTest::kFrame)
        << "a 1 s delayed call takes 2 s of real time during the pulse";
}

TEST(ManagerEffect, EveryResetFiresSoAnEarlierPulseCanCutALaterOneShort) {
    Engine::World world;
    auto* effect = world.CreateObject("effects")->AddComponent<ManagerEffect>();
    effect->SetTimeScale(0.5f);       // its reset is due at 1.5 s of game time
    GameTest::RunFrames(world, 120);  // 2 s real = 1 s of game time
    effect->SetTimeScale(2.0f);       // overrides the first; its own reset is 6 s of game away
    EXPECT_FLOAT_EQ(world.time().timeScale, 2.0f);
    const double overrideAt = world.time().unscaledTime;
    // The first reset, 0.5 s of game time away, comes after 0.25 s of real time at scale 2.
    ASSERT_TRUE(GameTest::RunUntil(
        world, [&] { return world.time().timeScale == 1.0f; }, 10));
    EXPECT_NEAR(world.time().unscaledTime - overrideAt, 0.25, 1.5 * GameTest::kFrame);
}

// At 0 scaled time stands still, so the freeze ends after 3 s of real time; the same when the
// battle was already paused (engine time scale 0) when the pulse came.
TEST(ManagerEffect, AFreezePulseEndsByItselfAfterThreeSecondsOfRealTime) {
    for (bool pausedFirst : {false, true}) {
        SCOPED_TRACE(pausedFirst ? "battle paused first" : "in play");
        Engine::AsyncLoop::Reset();
        Engine::World world;
        auto* effect = world.CreateObject("effects")->AddComponent<ManagerEffect>();
        auto* host = world.CreateObject("host")->AddComponent<Host>();
        GameTest::RunFrames(world, 10);
        bool delayedFired = false;
        host->Invoke("Frozen", 0.5f, [&] { delayedFired = true; });
        if (pausedFirst) world.time().timeScale = 0;  // as the pause screen leaves it

        const double realStart = world.time().unscaledTime;
        const double gameStart = world.time().time;
        effect->SetTimeScale(0);
        EXPECT_FLOAT_EQ(world.time().timeScale, 0.0f);
        ASSERT_TRUE(GameTest::RunUntil(
            world, [&] { return world.time().timeScale == 1.0f; }, 10));
        EXPECT_NEAR(world.time().unscaledTime - realStart, 3.0, 1.5 * GameTest::kFrame);
        EXPECT_DOUBLE_EQ(world.time().time, gameStart) << "game time stood still meanwhile";
        EXPECT_FALSE(delayedFired);
        GameTest::RunFrames(world, 35);
        EXPECT_TRUE(delayedFired) << "and runs on afterwards";
    }
    Engine::AsyncLoop::Reset();
}

TEST(ManagerEffect, ANegativeOrNonFiniteScaleIsRefused) {
    Engine::World world;
    auto* effect = world.CreateObject("effects")->AddComponent<ManagerEffect>();
    for (float bad : {-1.0f, -0.001f, std::numeric_limits<float>::quiet_NaN(),
                      std::numeric_limits<float>::infinity()}) {
        Engine::LogCapture log;
        effect->SetTimeScale(bad);
        EXPECT_FLOAT_EQ(world.time().timeScale, 1.0f) << bad;
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << bad;
    }
}
