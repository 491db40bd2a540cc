/*
 * Boots five boss levels, one per test case, lets an autopilot play each, and judges the run from
 * what it leaves behind. While frames run, a trace observer gathers events and warning screens
 * with their times; the run ends at the win or at the limit of 240. The checks then read those
 * records, the wave number and the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/platform/Input.h"
#include "game/BootSupport.h"
#include "game/ContentFixture.h"
#include "game/battle/level/Autopilot.h"
#include "game/progress/ManagerData.h"

using namespace App;

namespace {

struct BossLevels : GameTest::ContentFixture, ::testing::WithParamInterface<const char*> {};

}  // namespace

// Each boss's test level, played by the autopilot: the opening wave, the boss warning, the boss
// fight and the win, with nothing logged on the way.
TEST_P(BossLevels, RunsFromTheWarningToTheWin) {
    Engine::LogCapture log;
    int warnings = 0;
    double warnedAt = -1;
    // The lambda writes to locals by reference, so it must not outlive the run: what SetObserver
    // returns is kept and handed back after the last frame.
    auto traced = Engine::Trace::SetObserver([&](const nlohmann::json& line) {
        if (line["kind"] == "event") events.push_back({line["name"], line["t"]});
        if (line["kind"] == "screen" && line["name"] == "UIWarning" && line["state"] == "open") {
            ++warnings;
            // Later warnings raise the count but leave the first time standing.
            if (warnedAt < 0) warnedAt = line["t"];
        }
    });
    Engine::Random::Seed(2);
    ASSERT_TRUE(GameTest::BootInto(*world, GetParam()));
    ManagerData* data = ManagerData::Instance();
    ASSERT_NE(data, nullptr);
    data->gameObject().AddComponent<Autopilot>();
    const bool won = GameTest::RunUntil(
        *world, [&] { return data->_gameState == GameState::Won; }, 240);
    Engine::Input::Reset();
    Engine::Trace::SetObserver(std::move(traced));

    EXPECT_TRUE(won);
    EXPECT_EQ(Count("Won"), 1);
    EXPECT_EQ(Count("ShowPopupRevive"), 0) << "the ship came through";
    EXPECT_GE(warnings, 1);
    double wonAt = -1;
    // Without a win wonAt stays -1, and the comparison below fails even if no warning came, since
    // -1 is not less than -1.
    for (const auto& e : events)
        if (e.name == "Won") wonAt = e.t;
    EXPECT_LT(warnedAt, wonAt);
    EXPECT_EQ(data->_currentWave, 3) << "the opening wave, then the boss's";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryBoss, BossLevels,
                         ::testing::Values("BossTestBee", "BossTestBagon", "BossTestBagonLazer",
                                           "BossTestGod", "BossTestHydra"));
