/*
 * Checks the shipped resources by running them: the content checker must report nothing, the
 * managers template must bring up its singletons with the expected data, and Level1 must play from
 * its first wave to the win on time. The fixture hooks the trace and keeps the lines of kind
 * "event" with their times, so the level test runs to the end first and judges the timing from
 * that list afterwards. Both manager tests instantiate the template before they read an
 * Instance().
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTestSupport.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/PrefStore.h"
#include "engine/Resources.h"
#include "engine/Scenes.h"
#include "engine/Template.h"
#include "engine/Trace.h"
#include "game/GameComponents.h"
#include "game/ManagerEvents.h"
#include "game/battle/ManagerAudio.h"
#include "game/progress/ManagerData.h"

using namespace App;

namespace {

struct Line {
    std::string name;
    double t;
};

// The shipped content, loaded the way the game loads it: the persistent managers first, then
// the level scene.
struct ContentFixture : ::testing::Test {
    std::vector<Line> events;
    Engine::Trace::Observer previous;
    std::unique_ptr<Engine::World> world;

    void SetUp() override {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
        GameTest::UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        // The observer captures this fixture, so the one it replaces is kept and put back in
        // TearDown before the fixture is gone.
        previous = Engine::Trace::SetObserver([this](const nlohmann::json& line) {
            if (line["kind"] == "event") events.push_back({line["name"], line["t"]});
        });
        world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        // The world goes while the observer is still set, so an event traced during its
        // destruction lands in a live list.
        world.reset();
        Engine::Trace::SetObserver(std::move(previous));
    }
};

}  // namespace

TEST_F(ContentFixture, EveryTemplateAndSceneLoadsCleanly) {
    const auto problems = Engine::Resources::CheckContent();
    for (const auto& p : problems)
        ADD_FAILURE() << p;
}

TEST_F(ContentFixture, TheManagerTemplateCarriesTheLongLivedManagers) {
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    ASSERT_NE(managers, nullptr);
    ASSERT_NE(ManagerData::Instance(), nullptr);
    EXPECT_NE(ManagerEvents::Instance(), nullptr);
    EXPECT_NE(ManagerAudio::Instance(), nullptr);
    const ManagerData& data = *ManagerData::Instance();
    ASSERT_EQ(data._shipData.size(), 3u);
    // With the 6 added, a base of 4 gives 10 and passes, while 5 gives 11 and fails.
    for (const auto& ship : data._shipData)
        EXPECT_LE(ship._baseBullet + 6, 10) << ShipTypeName(ship._shipType);
    EXPECT_EQ(data.GetShipData(ShipType::Hammer)._baseDamge, 10);
    EXPECT_NE(ManagerAudio::Instance()->_explotion[2], nullptr);
}

TEST_F(ContentFixture, Level1RunsFromItsFirstWaveToWon) {
    Engine::LogCapture log;
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    // The managers have to outlive the scene load, as data is read through to the last checks.
    world->DontDestroyOnLoad(managers);
    ASSERT_TRUE(Engine::Scenes::LoadScene("Level1"));
    ManagerData* data = ManagerData::Instance();
    ASSERT_TRUE(GameTest::RunUntil(
        *world, [&] { return data->_gameState == GameState::Won; }, 60));
    // Taken at the win; the 600 frames after it, 10 s of game time, leave room for a second win or
    // a late title to show up in the counts.
    const double end = world->time().time;
    GameTest::RunFrames(*world, 600);

    std::vector<Line> titles, won;
    for (const auto& e : events) {
        if (e.name == "ShowWaveTitle") titles.push_back(e);
        if (e.name == "Won") won.push_back(e);
    }
    ASSERT_EQ(titles.size(), 2u) << "at the start and after wave 1";
    ASSERT_EQ(won.size(), 1u);
    const double start = titles[0].t;
    // At 60 frames a second the limit is 0.025 s: one frame (0.0167) passes, two (0.0333) fail.
    EXPECT_LE(start, 1.5 * GameTest::kFrame) << "the level begins on the first frame";
    // Wave 1 at 3 s, its enemies shot down 4..5 s after they start; the check is on from 5 s.
    // A frame passes before they start and another before the check sees them gone.
    EXPECT_NEAR(titles[1].t - start, 8.0, 3 * GameTest::kFrame);
    // Wave 2 at clear + 3, gone 4.5 s later, but the check only comes back at clear + 10.
    EXPECT_NEAR(won[0].t - titles[1].t, 10.0, 2 * GameTest::kFrame);
    EXPECT_NEAR(won[0].t, end, GameTest::kFrame);
    EXPECT_EQ(data->_earnCoin, data->_allData.RewardOf(1)->amount);
    EXPECT_EQ(data->_earnScore, 70) << "seven placeholder enemies of score 10";
    for (const char* side : {"Top", "Bottom", "Left", "Right"})
        EXPECT_NE(world->Find(side), nullptr) << side << ": the clearing boxes leave each other be";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}
