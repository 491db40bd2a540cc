#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/level/IDestroy.h"
#include "game/battle/level/LevelManager.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

using namespace App;
using GameTest::kFrame;

namespace {

// What is timed can only happen on a frame, so it may come up to one frame after its exact moment;
// the extra half frame absorbs rounding.
constexpr double kTolerance = 1.5 * kFrame;

// Stands in for the player ship's fly-in, which makes the game Playing 1.3 s into the level.
struct FlyIn : Engine::Component {
    void Start() override {
        Invoke("Playing", 1.3f, [] {
            if (auto* d = ManagerData::Instance()) d->_gameState = GameState::Playing;
        });
    }
};

// Notes when its wave object is switched on and off.
struct WaveProbe : Engine::Component {
    // These point into the fixture's onAt and offAt, so they must be set before the wave is first
    // switched on, and the vectors must not be resized while the probe lives.
    double* onAt = nullptr;
    double* offAt = nullptr;
    void OnEnable() override { *onAt = world().time().time; }
    void OnDisable() override { *offAt = world().time().time; }
};

// Counts the calls, so that a test can tell one DestroyThis from none or from several.
struct EnemyWeapon : Engine::Component, IDestroy {
    int destroyed = 0;
    void DestroyThis() override { ++destroyed; }
};

// A snapshot taken inside the listener. It shows what listeners see at the moment of the event,
// which can differ from what ManagerData holds once the level has finished the same step.
struct Raised {
    MyEventID id;
    double t;
    GameState state;
    int earnCoin;
    int currentWave;
};

struct LevelFixture : ::testing::Test {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    ManagerEvents* events = nullptr;
    ManagerData* data = nullptr;
    ManagerAudio* audio = nullptr;
    LevelManager* level = nullptr;
    // Handles and not pointers: a handle tests false once its enemy is destroyed, which Kill and
    // the bomb test rely on.
    std::vector<std::vector<Engine::Handle<Engine::GameObject>>> enemies;  // per wave
    std::vector<double> onAt, offAt;
    std::vector<Raised> raised;
    double t0 = 0;
    std::shared_ptr<const Engine::AnimatorController> levelController;  // an animator if set

    void SetUp() override {
        GameTest::UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);  // progress is not the point here
        Engine::GameObject* managers = world->CreateObject("Managers");
        events = managers->AddComponent<ManagerEvents>();
        data = managers->AddComponent<ManagerData>();
        audio = managers->AddComponent<ManagerAudio>();
        // No frame runs during SetUp, so this component starts with the level's first frame in
        // BuildLevel and its 1.3 s count from about t0.
        managers->AddComponent<FlyIn>();
        for (MyEventID id : {MyEventID::ShowWaveTitle, MyEventID::Won}) {
            events->AddListener(id, EventCallback(managers, "record", [this, id] {
                                    raised.push_back({id, world->time().time, data->_gameState,
                                                      data->_earnCoin, data->_currentWave});
                                }));
        }
    }

    // The world's tear-down still runs hooks that write into the members above.
    void TearDown() override { world.reset(); }

    // A level whose waves hold enemies of the given healths; `names` overrides child names.
    void BuildLevel(const std::vector<std::vector<float>>& waves,
                    std::vector<std::string> names = {}) {
        // Nothing here wakes before Realize, so when LevelManager starts, its waves, their names
        // and the enemies' tags and healths are all in place.
        Engine::GameObject* root = world->CreateUnrealized("Level1", nullptr, true);
        if (levelController) root->AddComponent<Engine::Animator>()->SetController(levelController);
        level = root->AddComponent<LevelManager>();
        // Sized before the loop takes addresses of the elements. The -1 means "not yet", and tests
        // wait for a value of 0 or more.
        onAt.assign(waves.size(), -1);
        offAt.assign(waves.size(), -1);
        enemies.assign(waves.size(), {});
        for (std::size_t w = 0; w < waves.size(); ++w) {
            // Names may be fewer than waves: with {"Wave1", "Bonus"} the second child is called
            // Bonus, and with no names the children are Wave1, Wave2 and so on.
            const std::string name = w < names.size() ? names[w] : "Wave" + std::to_string(w + 1);
            // Waves begin switched off, so the first OnEnable that a probe sees is LevelManager
            // bringing the wave in.
            Engine::GameObject* wave = world->CreateUnrealized(name, root, false);
            auto* probe = wave->AddComponent<WaveProbe>();
            probe->onAt = &onAt[w];
            probe->offAt = &offAt[w];
            for (float health : waves[w]) {
                Engine::GameObject* e = world->CreateUnrealized("Enemy", wave, true);
                e->SetTag("Enemy");
                e->AddComponent<EnemiesBase>()->_health = health;
                enemies[w].emplace_back(e);
            }
        }
        world->Realize(root);
        world->Frame(kFrame);  // the level begins
        // Taken after the first frame, so Now() is 0 when BuildLevel returns although the level
        // has already counted one frame.
        t0 = world->time().time;
    }

    double Now() const { return world->time().time - t0; }
    void RunTo(double t) {
        // The small margin stops accumulated rounding from adding a frame when the clock is a hair
        // short of t.
        while (Now() < t - 1e-9)
            world->Frame(kFrame);
    }
    template <class Pred>
    double RunUntil(Pred p, double maxSeconds = 30) {
        // A timeout is recorded as a failure but does not stop the test; the time reached is
        // returned either way.
        EXPECT_TRUE(GameTest::RunUntil(*world, p, maxSeconds));
        return Now();
    }
    // Destroys the enemies but leaves the wave object, as happens when a wave is shot down in
    // play. Enemies that are already gone are skipped.
    void Kill(std::size_t wave) {
        for (auto& e : enemies[wave]) {
            if (e) world->Destroy(e.Get());
        }
    }
    int Count(MyEventID id) const {
        int n = 0;
        for (const auto& r : raised)
            n += r.id == id ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(LevelFixture, TimelineOfATwoWaveLevel) {
    // Left over from an earlier run: the level start resets them.
    data->_earnCoin = 5;
    data->_earnGem = 2;
    data->_earnScore = 90;
    data->_earnTime = 30;
    data->_reviveCount = 2;
    data->_reviveGemCost = 30;
    data->_useHeartCount = 1;
    data->_bulletCurrentLevel = 4;
    BuildLevel({{10, 10}, {10, 10}});
    EXPECT_EQ(data->_earnCoin + data->_earnGem + data->_earnScore, 0);
    EXPECT_EQ(data->_reviveCount + data->_reviveGemCost + data->_useHeartCount, 0);
    EXPECT_FLOAT_EQ(data->_earnTime, kFrame) << "reset, then this frame counted";
    // The title has to come within the level's first frame, since no other frame has run yet.
    ASSERT_EQ(raised.size(), 1u);
    EXPECT_EQ(raised[0].id, MyEventID::ShowWaveTitle);
    EXPECT_EQ(raised[0].currentWave, 1) << "the title shows wave 1";
    EXPECT_EQ(data->_gameState, GameState::Introduce);
    EXPECT_EQ(data->_waveState, WaveState::Waiting);
    EXPECT_EQ(data->_maxWave, 2);
    EXPECT_EQ(data->_bulletCurrentLevel, 1);

    RunUntil([&] { return onAt[0] >= 0; });
    EXPECT_NEAR(onAt[0] - t0, 3.0, kTolerance) << "wave 1 at 3 s";
    RunUntil([&] { return data->_waveState == WaveState::Playing; });
    // The first wave has 2 s between its entry at 3 s and the start of the clear check; before
    // that an empty screen would not count as a clear.
    EXPECT_NEAR(Now(), 5.0, kTolerance) << "clear check on at 5 s";
    EXPECT_EQ(data->_gameState, GameState::Playing);

    RunTo(7.0);
    EXPECT_EQ(data->_currentWave, 1) << "enemies still on screen hold the wave open";
    Kill(0);
    const double clear = RunUntil([&] { return data->_currentWave == 2; });
    // Three frames of slack, because the kill has to be carried out by a frame before a check can
    // find the wave empty.
    EXPECT_NEAR(clear, 7.0, 3 * kFrame);
    EXPECT_EQ(data->_waveState, WaveState::Waiting);
    ASSERT_EQ(Count(MyEventID::ShowWaveTitle), 2);
    EXPECT_NEAR(raised.back().t - t0, clear, kTolerance);
    EXPECT_EQ(raised.back().currentWave, 2) << "the title reads the new wave number";

    RunUntil([&] { return onAt[1] >= 0; });
    EXPECT_NEAR(onAt[1] - t0, clear + 3, kTolerance) << "next wave 3 s after the clear";
    EXPECT_NEAR(offAt[0] - t0, clear + 3, kTolerance) << "the previous wave goes at the same time";
    RunUntil([&] { return data->_waveState == WaveState::Playing; });
    // Later waves have longer to arrive: 7 s pass between the entry, 3 s after the clear, and the
    // check, 10 s after it.
    EXPECT_NEAR(Now(), clear + 10, kTolerance) << "check on again 10 s after the clear";

    audio->PlayAudio(Engine::AudioClip::Load("Audio/shoot_hammer"), true);  // a gun's fire loop
    ASSERT_TRUE(audio->_audio->isPlaying());
    Kill(1);
    RunUntil([&] { return data->_gameState == GameState::Won; });
    EXPECT_FALSE(audio->_audio->isPlaying()) << "winning stops the looping battle sound";
    ASSERT_EQ(Count(MyEventID::Won), 1);
    // LevelManager raises Won first and only then changes the state and adds the reward. A
    // listener that needs the final coin total cannot read it from ManagerData at this point.
    EXPECT_EQ(raised.back().state, GameState::Playing) << "Won listeners still see Playing";
    EXPECT_EQ(raised.back().earnCoin, 0) << "and the earnings without the level reward";
    EXPECT_EQ(data->_earnCoin, data->_allData.RewardOf(1)->amount);
    EXPECT_EQ(data->_earnScore, 40) << "four enemies of score 10 killed in play";
    // Two waves, and the counter goes on to 3 with the last clear.
    EXPECT_EQ(data->_currentWave, 3);

    // 15 s is longer than the longest delay on this timeline, the 10 s after a clear, so a step
    // still scheduled would show itself.
    GameTest::RunFrames(*world, 60 * 15);
    EXPECT_EQ(Count(MyEventID::Won), 1) << "Won stops further checks";
    EXPECT_EQ(Count(MyEventID::ShowWaveTitle), 2);
    // The extra frame is the one that ran before t0 was taken.
    EXPECT_NEAR(data->_earnTime, Now() + kFrame, kTolerance) << "every frame's time is counted";
}

TEST_F(LevelFixture, AClearTurnsTheLevelAnimatorsMoveOff) {
    // Must be set before BuildLevel, which adds an Animator only if there is a controller. The
    // parameter defaults to true, so a false afterwards can only come from the clear.
    levelController = Engine::AnimatorController::FromText(
        R"({"parameters": [{"name": "move", "type": "bool", "default": true}],
            "states": [{"name": "Idle"}]})",
        "test");
    BuildLevel({{10}, {10}});
    auto* animator = level->GetComponent<Engine::Animator>();
    // Past 5 s the clear check is on, so the kill that follows is noticed within a few frames.
    RunTo(5.5);
    EXPECT_TRUE(animator->GetBool("move"));
    Kill(0);
    RunUntil([&] { return data->_currentWave == 2; });
    EXPECT_FALSE(animator->GetBool("move"));
}

TEST_F(LevelFixture, APauseBetweenAClearAndTheNextWaveDelaysItByThePause) {
    BuildLevel({{10}, {10}});
    RunTo(5.5);
    Kill(0);
    const double clear = RunUntil([&] { return data->_currentWave == 2; });
    // Unscaled time runs on through a pause, so it measures the wait as a person in front of the
    // screen would.
    const double realAtClear = world->time().unscaledTime;
    RunTo(clear + 1);
    world->time().timeScale = 0;
    GameTest::RunFrames(*world, 120);  // 2 s of real time, paused
    world->time().timeScale = 1;
    RunUntil([&] { return onAt[1] >= 0; });
    EXPECT_NEAR(onAt[1] - t0, clear + 3, kTolerance) << "3 s of game time after the clear";
    // 1 s of play, 2 s paused and 2 s more of play make 5 s of real time, of which the game
    // counted 3.
    EXPECT_NEAR(world->time().unscaledTime - realAtClear, 5.0, 2 * kTolerance)
        << "which is 3 s plus the 2 s pause of real time";
}

TEST_F(LevelFixture, AMissingWaveIsLoggedAndEndsAtTheNextCheck) {
    Engine::LogCapture log;
    // The second child has no enemies and a name that the level does not look for.
    BuildLevel({{10}, {}}, {"Wave1", "Bonus"});
    RunTo(5.5);
    Kill(0);
    RunUntil([&] { return data->_gameState == GameState::Won; });
    EXPECT_TRUE(log.Contains("Can't find: Wave2"));
    EXPECT_EQ(Count(MyEventID::Won), 1) << "the empty second wave counts as cleared";
    // Still the starting -1, so the level never switched this child off.
    EXPECT_EQ(offAt[1], -1) << "the child with another name is left alone";
}

TEST_F(LevelFixture, ALevelRewardMissingFromTheTableStillEndsTheLevel) {
    Engine::LogCapture log;
    BuildLevel({{10}});
    // Changed only after the level has begun; the number matters when the reward is looked up at
    // the win.
    data->_currentLevel = 31;  // Json/Data holds 30 levels
    RunTo(5.5);
    Kill(0);
    RunUntil([&] { return data->_gameState == GameState::Won; });
    EXPECT_EQ(data->_earnCoin, 0);
    EXPECT_TRUE(log.Contains("No coin reward for level 31"));
}

TEST_F(LevelFixture, TheBombHitsEnemiesAndBossesAndClearsEnemyWeapons) {
    // The healths lie on either side of the bomb's 1000 damage: 500 dies, 1500 is left with 500,
    // and the boss added below goes from 5000 to 4000.
    BuildLevel({{500, 1500}});
    Engine::GameObject* boss = world->CreateObject("Boss", level->gameObject().Child(0));
    boss->SetTag("Boss");
    auto* bossHealth = boss->AddComponent<EnemiesBase>();
    bossHealth->_health = 5000;
    Engine::GameObject* bullet = world->CreateObject("bullet");
    bullet->SetTag("EnemyWeapon");
    auto* weapon = bullet->AddComponent<EnemyWeapon>();
    // By 6 s the wave has been on screen for 3 s, so its enemies and the boss are active when the
    // bomb goes off.
    RunTo(6);
    const int scoreBefore = data->_earnScore;

    events->DispatcherListener(MyEventID::ActiveBomB52);
    RunTo(6.45);
    EXPECT_TRUE(enemies[0][0]) << "the bomb explodes 0.5 s after it fires";
    EXPECT_EQ(weapon->destroyed, 0);
    RunTo(6.6);
    EXPECT_FALSE(enemies[0][0]) << "health below 1000: destroyed";
    ASSERT_TRUE(enemies[0][1]);
    EXPECT_FLOAT_EQ(enemies[0][1]->GetComponent<EnemiesBase>()->_health, 500) << "only wounded";
    EXPECT_FLOAT_EQ(bossHealth->_health, 4000);
    EXPECT_EQ(weapon->destroyed, 1);
    // Only one of the three targets died, so the score rises by a single enemy's 10.
    EXPECT_EQ(data->_earnScore, scoreBefore + 10);
}

TEST_F(LevelFixture, EachSlowMotionSchedulesItsOwnEndSoTheFirstEndsBoth) {
    BuildLevel({{10}});
    RunTo(2);
    events->DispatcherListener(MyEventID::ActiveSlow);
    EXPECT_TRUE(data->_slowing);
    EXPECT_FLOAT_EQ(data->_timeScale, 0.4f);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1) << "the engine's time scale is not touched";
    // The first slow motion began at 2 s and ends at 5 s. The second, begun at 3 s, would last
    // until 6 s on its own, but it does not push back the first one's end.
    RunTo(3);
    events->DispatcherListener(MyEventID::ActiveSlow);
    RunTo(4.95);
    EXPECT_TRUE(data->_slowing);
    RunTo(5.05);
    EXPECT_FALSE(data->_slowing) << "the first one's end, 3 s after it, ends both";
    EXPECT_FLOAT_EQ(data->_timeScale, 1);
}

TEST_F(LevelFixture, TheLevelStopsListeningWhenDestroyed) {
    BuildLevel({{10}});
    EXPECT_EQ(events->ListenerCount(MyEventID::ActiveBomB52), 1u);
    EXPECT_EQ(events->ListenerCount(MyEventID::ActiveSlow), 1u);
    world->Destroy(&level->gameObject());
    // The removal is carried out by a frame, so the listener counts are read only after one has
    // run.
    world->Frame(kFrame);
    EXPECT_EQ(events->ListenerCount(MyEventID::ActiveBomB52), 0u);
    EXPECT_EQ(events->ListenerCount(MyEventID::ActiveSlow), 0u);
    EXPECT_EQ(LevelManager::Instance(), nullptr);
}

// Has no fixture, and so no ManagerData: LevelManager must cope with the missing instance in its
// start and in its updates.
TEST(LevelManagerWithoutData, StillRaisesTheTitleAndRuns) {
    Engine::World world;
    auto* events = world.CreateObject("events")->AddComponent<ManagerEvents>();
    int titles = 0;
    events->AddListener(MyEventID::ShowWaveTitle,
                        EventCallback(events, "count", [&] { ++titles; }));
    Engine::GameObject* root = world.CreateObject("Level1");
    root->AddComponent<LevelManager>();
    world.CreateObject("Wave1", root, false);
    // 12 s run past the entry of the wave at 3 s and the point at 5 s where the clear check would
    // come on.
    GameTest::RunFrames(world, 60 * 12);
    EXPECT_EQ(titles, 1);
    EXPECT_EQ(events->ListenerCount(MyEventID::ActiveSlow), 1u);
}
