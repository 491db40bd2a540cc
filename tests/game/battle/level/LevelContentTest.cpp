/*
 * Checks the game's real content in two ways, through ContentFixture. Some tests load or build
 * templates and levels without waking them and inspect what came out: wave counts, boss slots,
 * rewards, enemy components. The others boot a level into the fixture's world and run frames, with
 * the Autopilot component or with no input, until ManagerData reports a state or a time is up. The
 * played runs seed the random generator before booting so that they can be repeated, and read
 * their results from ManagerData, the trace and the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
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
#include "game/BootSupport.h"
#include "game/ContentFixture.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerAudio.h"
#include "game/battle/enemies/skills/EnemiesSpawn.h"
#include "game/battle/level/Autopilot.h"
#include "game/battle/level/LevelManager.h"
#include "game/battle/waves/SpawnEnemy.h"
#include "game/core/GameComponents.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

using namespace App;

using GameTest::ContentFixture;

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
    // With the bound at 10, a ship may start with a _baseBullet of 4 at most: 4 + 6 passes, 5 + 6
    // does not.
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
    // SetObserver hands back the observer that was there before. It is kept so that it can be put
    // back after the run, because this lambda refers to locals of the test and must not outlive
    // them.
    auto traced = Engine::Trace::SetObserver([&](const nlohmann::json& line) {
        if (line["kind"] == "event") events.push_back({line["name"], line["t"]});
        if (line["kind"] == "battle" && line["name"] == "EnemyShot") ++shots;
    });
    // Seeded before the boot, so that draws made while the level starts already come from the
    // repeatable sequence.
    Engine::Random::Seed(3);
    ASSERT_TRUE(GameTest::BootInto(*world, "Level1"));
    // This pointer is still read after the result scene has taken over, so the test relies on the
    // managers' object outliving the level scene.
    ManagerData* data = ManagerData::Instance();
    ASSERT_NE(data, nullptr);
    data->gameObject().AddComponent<Autopilot>();
    ASSERT_TRUE(GameTest::RunUntil(
        *world, [&] { return data->_gameState == GameState::Won; }, 120));
    for (const char* side : {"Top", "Bottom", "Left", "Right"})
        EXPECT_NE(world->Find(side), nullptr) << side << ": the clearing boxes leave each other be";
    // The ship flies out, asks for the result, and the result scene follows.
    const auto shown = [&] {
        return std::any_of(events.begin(), events.end(),
                           [](const Line& e) { return e.name == "ShowPopupWon"; });
    };
    ASSERT_TRUE(GameTest::RunUntil(*world, shown, 10));
    // Checked before the wait for the next scene: once WinLoseScene is active, a missing item
    // would no longer say anything about how the level ended.
    EXPECT_FALSE(world->AnyActiveWithTag("Item")) << "items left at the win reached the ship";
    ASSERT_TRUE(GameTest::RunUntil(
        *world, [] { return Engine::Scenes::ActiveSceneName() == "WinLoseScene"; }, 10));
    // Input and the trace observer are shared by the whole process, so both are put back before
    // the checks that follow and do not reach the next test.
    Engine::Input::Reset();
    Engine::Trace::SetObserver(std::move(traced));

    int titles = 0, won = 0, popup = 0;
    for (const auto& e : events) {
        // A comparison adds 1 when it is true and 0 when it is not, so one pass over the trace
        // counts three event names.
        titles += e.name == "ShowWaveTitle";
        won += e.name == "Won";
        popup += e.name == "ShowPopupWon";
    }
    EXPECT_EQ(titles, 3) << "at the start and after waves 1 and 2";
    EXPECT_EQ(won, 1);
    EXPECT_EQ(popup, 1);
    EXPECT_EQ(data->_gameState, GameState::Won);
    EXPECT_GT(shots, 0) << "enemies fire";
    // Winning adds the level's reward to _earnCoin, so only a total above that reward shows that
    // coins were picked up on the way.
    EXPECT_GT(data->_earnCoin, data->_allData.RewardOf(1)->amount) << "coins were collected";
    EXPECT_GT(data->_earnScore, 200);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(ContentFixture, Level1IsNotWonWithoutInput) {
    // The same seed as in the autopilot's run, so that the missing input is what sets the two runs
    // apart.
    Engine::Random::Seed(3);
    ASSERT_TRUE(GameTest::BootInto(*world, "Level1"));
    // 3600 frames, a minute of play at 60 frames a second.
    GameTest::RunFrames(*world, 60 * 60);
    const ManagerData* data = ManagerData::Instance();
    EXPECT_NE(data->_gameState, GameState::Won);
    EXPECT_EQ(data->_currentWave, 1) << "a ship that never moves hits only what is above it";
}

namespace {

// Everything the levels spawn or place, built once each without waking: the enemy templates and
// whatever they spawn in turn.
struct Cast {
    // The dormant objects are built into this world, so the pointers in the map are good only
    // while this Cast exists.
    Engine::World scratch;
    std::map<std::string, Engine::GameObject*> enemies;  // by template path

    // Builds the template once and then follows the child prefabs of its spawners, so an enemy
    // that appears only as another enemy's offspring is collected too.
    void Add(const Engine::TemplateRef& ref) {
        const Engine::Template* t = ref.Get();
        // Looking the path up also ends the recursion: a template that spawns itself, or two that
        // spawn each other, are already in the map the second time round.
        if (!t || enemies.count(t->path())) return;
        Engine::GameObject* o = Engine::BuildDormant(*t, scratch);
        // Stored before the null check and before the descent. A template that could not be built
        // stays in the map as null, so the test can name its path, and a cycle finds its own
        // entry.
        enemies[t->path()] = o;
        if (!o) return;
        std::vector<EnemiesSpawn*> spawners;
        o->GetComponents(spawners);
        for (const EnemiesSpawn* s : spawners)
            Add(s->_childPrefab);
    }
    // Walks the whole tree by child index without asking whether an object is active, so waves
    // that are switched off until their turn are visited as well.
    void Gather(const Engine::GameObject& o) {
        std::vector<SpawnEnemy*> spawners;
        o.GetComponents(spawners);
        for (const SpawnEnemy* s : spawners) {
            // Despite its name, IntroRouteCount yields the routes themselves here, and each route
            // names the enemy it sends in.
            for (const auto& route : s->IntroRouteCount())
                Add(route._enemyPrefab);
        }
        for (std::size_t i = 0; i < o.childCount(); ++i)
            Gather(*o.Child(i));
    }
};

}  // namespace

TEST_F(ContentFixture, ThirtyLevelsGrowLongerEachEndingInABossSlotEveryFifthLevel) {
    Engine::World scratch;
    std::size_t previousWaves = 0;
    std::set<std::string> bosses;
    for (int n = 1; n <= 30; ++n) {
        const std::string name = "Level" + std::to_string(n);
        const auto roots = Engine::Scenes::BuildDormant(name, scratch);
        const Engine::GameObject* level = nullptr;
        // The level is the root that carries a LevelManager; its direct children are counted as
        // the waves.
        for (const Engine::GameObject* root : roots)
            if (root->GetComponent<LevelManager>()) level = root;
        ASSERT_NE(level, nullptr) << name;
        // An equal count is allowed: 3, 3, 4 waves pass, while 4 followed by 3 fails.
        EXPECT_GE(level->childCount(), previousWaves) << name << " has fewer waves";
        previousWaves = level->childCount();
        const Engine::GameObject* last = level->Child(level->childCount() - 1);
        const Engine::GameObject* slot = last->FindChild("BossSlot");
        // Compares two truth values, so the rule holds both ways: levels 5, 10, 15, 20, 25 and 30
        // must have a slot in their last wave, and the others must not.
        EXPECT_EQ(slot != nullptr, n % 5 == 0) << name;
        // Six slots feed a set of five names, so a boss may return in a later level without
        // upsetting the comparison below.
        if (slot && slot->childCount() == 1) bosses.insert(slot->Child(0)->name());
    }
    EXPECT_GE(previousWaves, 8u) << "the last level is the longest";
    EXPECT_EQ(bosses, (std::set<std::string>{"BossBee", "BossBagon", "BossBagonLazer", "BossGod",
                                             "BossHydra"}))
        << "every boss has a slot";

    // The reward table belongs to ManagerData, which exists in this test only once the managers'
    // template is instantiated.
    Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
    ASSERT_NE(managers, nullptr);
    const AllLevelData& rewards = ManagerData::Instance()->_allData;
    for (int n = 2; n <= 30; ++n) {
        ASSERT_NE(rewards.RewardOf(n), nullptr) << n;
        EXPECT_GT(rewards.RewardOf(n)->amount, rewards.RewardOf(n - 1)->amount) << n;
    }
}

TEST_F(ContentFixture, TheLevelsUseEveryEnemyMoveSkillMeteorShowerAndDropTable) {
    Cast cast;
    std::string text;  // every level file, for the shared templates they place
    for (int n = 1; n <= 30; ++n) {
        const std::string name = "Level" + std::to_string(n);
        for (const Engine::GameObject* root : Engine::Scenes::BuildDormant(name, cast.scratch))
            cast.Gather(*root);
        // A file that cannot be read adds nothing, and would show up below as templates that no
        // level uses.
        text += Engine::Resources::LoadText("Scenes/" + name).value_or("");
    }
    std::set<std::string> bases;
    for (const auto& [path, enemy] : cast.enemies) {
        ASSERT_NE(enemy, nullptr) << path;
        EXPECT_EQ(enemy->tag(), "Enemy") << path;
        // Two slashes mean a path of exactly three parts: "A/B/C" counts as a base template, while
        // "A/B/C/D" is a variant in a deeper folder and is left out.
        if (std::count(path.begin(), path.end(), '/') == 2) bases.insert(path);
    }
    EXPECT_GE(bases.size(), 12u) << "distinct enemy templates";
    for (const char* type :
         {"EnemiesDropdown", "EnemiesDropdownRandom", "EnemiesGoDown", "EnemiesGoBulletDown",
          "EnemiesRushPlayer", "EnemiesGoZicZac", "EnemiesFollowPlayer", "EnemiesManyBullet",
          "EnemiesBullet", "EnemiesBulletFollowPlayer", "EnemiesBomber", "EnemiesLaser",
          "EnemiesSkillByAnimation", "EnemiesSpawn", "EnemiesShield"}) {
        // Types are looked up by name, so a misspelt or unregistered one fails here and is not
        // mistaken for one that no level uses.
        const Engine::ComponentType* t = Engine::ComponentRegistry::Find(type);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_TRUE(std::any_of(cast.enemies.begin(), cast.enemies.end(),
                                [t](const auto& e) { return t->FindOn(*e.second); }))
            << "no level uses " << type;
    }
    for (const char* folder : {"Prefabs/Levels/Meteors", "Prefabs/Levels/Drops"}) {
        // The folders are read from disk, so a newly added template is demanded of the levels
        // without a change to this test.
        for (const auto& file : std::filesystem::directory_iterator(
                 std::filesystem::path(Engine::Resources::Root()) / folder)) {
            const std::string path = std::string(folder) + "/" + file.path().stem().string();
            // The quotes are part of the search, so a path that merely begins with this one does
            // not count as a use of it.
            EXPECT_NE(text.find('"' + path + '"'), std::string::npos) << "no level uses " << path;
        }
    }
}

// A late level to its end: the autopilot, paying for revives as a player may, wins it.
TEST_F(ContentFixture, TheAutopilotWinsALateLevel) {
    Engine::LogCapture log;
    Engine::Random::Seed(5);
    ASSERT_TRUE(GameTest::BootInto(*world, "Level25"));
    ManagerData* data = ManagerData::Instance();
    data->gameObject().AddComponent<Autopilot>()->_revives = 3;
    // The outcome is not asserted here, so a run that is lost or too slow still reaches the input
    // reset; the state is checked after that.
    GameTest::RunUntil(
        *world, [&] { return data->_gameState == GameState::Won; }, 300);
    Engine::Input::Reset();
    EXPECT_EQ(data->_gameState, GameState::Won);
    // Clearing the last wave moves the counter on once more, so a won level stands one past its
    // wave count.
    EXPECT_EQ(data->_currentWave, data->_maxWave + 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}
