/*
 * Loads the real game content and plays its first level without a window. One test lets the
 * autopilot play and listens to the trace for wave titles, shots and the win; another leaves the
 * ship without input and expects no win. Both seed the random generator and mark the managers to
 * survive scene loading before they load the level, since the game data read afterwards lives on
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/Input.h"
#include "engine/store/PrefStore.h"
#include "game/ContentFixture.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/level/Autopilot.h"
#include "game/core/GameComponents.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"
#include "game/services/GameServices.h"

using namespace App;

using GameTest::ContentFixture;

TEST_F(ContentFixture, EveryTemplateAndSceneLoadsCleanly) {
    // Each problem becomes a failure of its own, so one run names them all.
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
    for (const auto& ship : data._shipData)
        EXPECT_LE(ship._baseBullet + 6, 10) << ShipTypeName(ship._shipType);
    EXPECT_EQ(data.GetShipData(ShipType::Hammer)._baseDamge, 10);
    EXPECT_NE(ManagerAudio::Instance()->_explotion[2], nullptr);
}

// The rebuilt level played by the autopilot: enemies enter, shoot and drop coins; the ship dodges
// and collects them and the level is won.
TEST_F(ContentFixture, Level1IsAFightTheAutopilotWins) {
    Engine::LogCapture log;
    int shots = 0;
    // Setting an observer gives back the previous one, which is kept for restoring. The lambda
    // refers to the local shot counter, so it must be taken out before this test returns.
    auto traced = Engine::Trace::SetObserver([&](const nlohmann::json& line) {
        if (line["kind"] == "event") events.push_back({line["name"], line["t"]});
        if (line["kind"] == "battle" && line["name"] == "EnemyShot") ++shots;
    });
    Engine::Random::Seed(3);
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    // Has to come before the scene load, which would otherwise remove the managers and the
    // autopilot on them.
    world->DontDestroyOnLoad(managers);
    managers->AddComponent<Autopilot>();
    ASSERT_TRUE(Engine::Scenes::LoadScene("Level1"));
    ManagerData* data = ManagerData::Instance();
    GameTest::RunUntil(
        *world, [&] { return data->_gameState == GameState::Won; }, 120);
    // Five more seconds after the win, time for the popup to appear and for the remaining items to
    // reach the ship.
    GameTest::RunFrames(*world, 5 * 60);
    // Clears whatever input the autopilot left behind, so it does not carry into later tests.
    Engine::Input::Reset();
    Engine::Trace::SetObserver(std::move(traced));

    int titles = 0, won = 0, popup = 0;
    for (const auto& e : events) {
        // Each comparison adds 1 or 0, so the three totals count the matching events.
        titles += e.name == "ShowWaveTitle";
        won += e.name == "Won";
        popup += e.name == "ShowPopupWon";
    }
    EXPECT_EQ(titles, 3) << "at the start and after waves 1 and 2";
    EXPECT_EQ(won, 1);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(data->_gameState, GameState::Won);
    EXPECT_GT(shots, 5) << "enemies fire";
    // The level's reward alone would only equal this amount; anything above it was picked up
    // during the fight.
    EXPECT_GT(data->_earnCoin, data->_allData.RewardOf(1)->amount) << "coins were collected";
    EXPECT_GT(data->_earnScore, 200);
    EXPECT_FALSE(world->AnyActiveWithTag("Item")) << "items left at the win reached the ship";
    for (const char* side : {"Top", "Bottom", "Left", "Right"})
        EXPECT_NE(world->Find(side), nullptr) << side << ": the clearing boxes leave each other be";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ContentFixture, Level1IsNotWonWithoutInput) {
    // The same seed as the won game, so the outcome does not change from run to run.
    Engine::Random::Seed(3);
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    world->DontDestroyOnLoad(managers);
    ASSERT_TRUE(Engine::Scenes::LoadScene("Level1"));
    // One minute of play at 60 frames a second.
    GameTest::RunFrames(*world, 60 * 60);
    const ManagerData* data = ManagerData::Instance();
    EXPECT_NE(data->_gameState, GameState::Won);
    EXPECT_EQ(data->_currentWave, 1) << "a ship that never moves hits only what is above it";
}
