#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/Input.h"
#include "engine/store/PrefStore.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/core/GameComponents.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"
#include "game/services/GameServices.h"

using namespace App;

namespace {

// The drag that wins Level1, also usable with `velmora --headless --input`.
constexpr const char* kDragScript = VELMORA_SOURCE_RESOURCES "/../tests/game/data/Level1Drag.jsonl";

struct Line {
    std::string name;
    double t;
};

// The shipped content, loaded the way the game loads it: the services, the persistent managers,
// then the level scene.
struct ContentFixture : ::testing::Test {
    std::vector<Line> events;
    Engine::Trace::Observer previous;
    std::unique_ptr<Engine::World> world;

    void SetUp() override {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
        GameTest::UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        GameServices::ProvideMissing();
        previous = Engine::Trace::SetObserver([this](const nlohmann::json& line) {
            if (line["kind"] == "event") events.push_back({line["name"], line["t"]});
        });
        world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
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
    for (const auto& ship : data._shipData)
        EXPECT_LE(ship._baseBullet + 6, 10) << ShipTypeName(ship._shipType);
    EXPECT_EQ(data.GetShipData(ShipType::Hammer)._baseDamge, 10);
    EXPECT_NE(ManagerAudio::Instance()->_explotion[2], nullptr);
}

TEST_F(ContentFixture, Level1IsWonByDraggingTheShipUnderEachEnemy) {
    Engine::LogCapture log;
    std::vector<Engine::InputEvent> pointer;
    std::string error;
    ASSERT_TRUE(Engine::ReadInputScript(kDragScript, pointer, error)) << error;
    Engine::InputTimeline input(std::move(pointer));
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    world->DontDestroyOnLoad(managers);
    ASSERT_TRUE(Engine::Scenes::LoadScene("Level1"));
    ManagerData* data = ManagerData::Instance();
    auto frame = [&] {
        input.DeliverUntil(world->time().unscaledTime + GameTest::kFrame);
        Engine::Input::BeginFrame();
        world->Frame(GameTest::kFrame);
    };
    while (world->time().unscaledTime < 25)
        frame();
    Engine::Input::Reset();

    std::vector<Line> titles, won, popup;
    for (const auto& e : events) {
        if (e.name == "ShowWaveTitle") titles.push_back(e);
        if (e.name == "Won") won.push_back(e);
        if (e.name == "ShowPopupWon") popup.push_back(e);
    }
    ASSERT_EQ(titles.size(), 2u) << "at the start and after wave 1";
    ASSERT_EQ(won.size(), 1u);
    ASSERT_EQ(popup.size(), 1u);
    EXPECT_LE(titles[0].t, 1.5 * GameTest::kFrame) << "the level begins on the first frame";
    // Wave 1 shows at 3 s and its three enemies are shot down before the check looks again.
    EXPECT_LT(titles[1].t, 8.0);
    // Wave 2 comes 3 s after the clear and is shot down well before the check returns at +10.
    EXPECT_NEAR(won[0].t - titles[1].t, 10.0, 2 * GameTest::kFrame);
    EXPECT_NEAR(popup[0].t - won[0].t, 3.2, 2 * GameTest::kFrame) << "the ship's fly-out";
    EXPECT_EQ(data->_gameState, GameState::Won);
    EXPECT_EQ(data->_earnCoin, data->_allData.RewardOf(1)->amount);
    EXPECT_EQ(data->_earnScore, 70) << "seven placeholder enemies of score 10";
    for (const char* side : {"Top", "Bottom", "Left", "Right"})
        EXPECT_NE(world->Find(side), nullptr) << side << ": the clearing boxes leave each other be";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ContentFixture, Level1IsNotWonWithoutInput) {
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    world->DontDestroyOnLoad(managers);
    ASSERT_TRUE(Engine::Scenes::LoadScene("Level1"));
    GameTest::RunFrames(*world, 25 * 60);
    const ManagerData* data = ManagerData::Instance();
    EXPECT_EQ(data->_gameState, GameState::Playing);
    EXPECT_EQ(data->_currentWave, 1);
    EXPECT_EQ(data->_earnScore, 10) << "only the enemy straight above the ship is hit";
}
