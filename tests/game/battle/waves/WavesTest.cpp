/*
 * Runs spawners, scripted enemy routes, the meteor shower and single meteors in a live battle
 * world and checks their timing and end states. Objects whose settings matter at the start are
 * created switched off, given their fields and then switched on, so the component starts with the
 * final values. Time passes only through Frame and Seconds, so measured times are exact to about
 * one frame, which the tolerances allow for.
 */
#include <gtest/gtest.h>

#include <vector>

#include "game/BattleTestSupport.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/waves/IntroMoveEnemy.h"
#include "game/battle/waves/Meteor.h"
#include "game/battle/waves/MeteorSpawn.h"
#include "game/battle/waves/SpawnEnemy.h"

using namespace App;
using Engine::GameObject;
using Engine::Vec2;

namespace {

struct WaveFixture : GameTest::BattleFixture {
    // When each enemy of the spawner appeared, in game seconds after the wave was switched on.
    std::vector<double> SpawnTimes(float deltaDuration, int routes, double seconds) {
        // The wave starts inactive so that the spawner under it does not run before its interval
        // and routes are set.
        GameObject* wave = world->CreateObject("Wave1", nullptr, false);
        auto* spawner = world->CreateObject("Spawner", wave)->AddComponent<SpawnEnemy>();
        spawner->_deltaDuration = deltaDuration;
        for (int i = 0; i < routes; ++i) {
            IntroRoute route;
            route._enemyPrefab = Engine::TemplateRef("Prefabs/Enemies/Bee");
            route._points = {{static_cast<float>(i), 4}};
            spawner->_introRoute.push_back(route);
        }
        const double start = world->time().time;
        wave->SetActive(true);
        std::vector<double> times;
        std::vector<GameObject*> found;
        while (world->time().time < start + seconds) {
            Frame();
            found.clear();
            world->FindAllWithTag("Enemy", found);
            // Only growth in the number of tagged enemies is noted, so enemies that appear in one
            // frame get the same time. This needs a world without enemies at the start and none
            // leaving during the run, as a loss would hide the next arrival.
            while (times.size() < found.size())
                times.push_back(world->time().time - start);
        }
        return times;
    }
    IntroMoveEnemy* Walker(std::vector<Vec2> points, bool loop) {
        GameObject* o = world->CreateObject("Enemy");
        auto* enemy = o->AddComponent<EnemiesBase>();
        auto* intro = o->AddComponent<IntroMoveEnemy>();
        intro->SetData(5, loop, std::move(points), nullptr);
        // Giving the route marks the enemy as moving; the route tests later check whether that
        // mark is released.
        EXPECT_TRUE(enemy->_moving);
        return intro;
    }
};

}  // namespace

TEST_F(WaveFixture, ASpawnerWithoutIntervalsMakesEveryEnemyInOneFrame) {
    const auto times = SpawnTimes(0, 3, 1);
    ASSERT_EQ(times.size(), 3u);
    // The 0.5 s is the spawner's own start delay, which SpawnTimes leaves at its default; one and
    // a half frames cover the rounding to a frame boundary.
    EXPECT_NEAR(times[0], 0.5, 1.5 * GameTest::kFrame);
    // Exact equality holds because both times were taken from the same clock reading in one frame.
    EXPECT_EQ(times[2], times[0]);
}

TEST_F(WaveFixture, SlowMotionStretchesTheSpawnInterval) {
    data->_timeScale = 0.4f;
    const auto times = SpawnTimes(0.2f, 3, 2);
    ASSERT_EQ(times.size(), 3u);
    // An interval of 0.2 s at a time scale of 0.4 lasts 0.2 / 0.4 = 0.5 s of world time.
    EXPECT_NEAR(times[1] - times[0], 0.5, 1.5 * GameTest::kFrame);
    EXPECT_NEAR(times[2] - times[1], 0.5, 1.5 * GameTest::kFrame);
}

TEST_F(WaveFixture, APointRouteEndsAtItsLastPointOrGoesRoundAgain) {
    data->_gameState = GameState::Playing;
    const std::vector<Vec2> abc = {{0, 0}, {2, 0}, {2, 2}};
    IntroMoveEnemy* once = Walker(abc, false);
    IntroMoveEnemy* round = Walker(abc, true);
    // Which point each passes, in order.
    std::vector<std::vector<int>> passed(2);
    // A walker can stay near a point for several frames, so a point is added only when it differs
    // from the last one noted. Resting on the last point therefore gives a single 2, not one for
    // each frame.
    auto note = [&](int who, IntroMoveEnemy* m) {
        for (int i = 0; i < 3; ++i) {
            if (m->IsInPosition(Engine::Vec3(abc[static_cast<std::size_t>(i)])) &&
                (passed[who].empty() || passed[who].back() != i))
                passed[who].push_back(i);
        }
    };
    for (int frame = 0; frame < 4 * 60; ++frame) {
        Frame();
        note(0, once);
        note(1, round);
    }
    // The route is 2 + 2 = 4 units long, so at 5 per second the single run is over after about 0.8
    // s, well within the loop above.
    EXPECT_EQ(passed[0], (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(once->_beginning);
    EXPECT_FALSE(once->GetComponent<EnemiesBase>()->_moving) << "released at the end";
    // Four units of route and back at 5 per second: C, then A, B and C again.
    ASSERT_GE(passed[1].size(), 6u);
    EXPECT_EQ(std::vector<int>(passed[1].begin(), passed[1].begin() + 6),
              (std::vector<int>{0, 1, 2, 0, 1, 2}));
    EXPECT_TRUE(round->_beginning);
    EXPECT_TRUE(round->GetComponent<EnemiesBase>()->_moving) << "a looping route never ends";
}

TEST_F(WaveFixture, TheMeteorShowerKeepsItsLengthAcrossASwitchOffAndOn) {
    GameObject* object = world->CreateObject("Meteors", nullptr, false);
    auto* shower = object->AddComponent<MeteorSpawn>();
    shower->_spawnDuration = 10;
    // Equal minimum and maximum make the interval a fixed 0.5 s, so the counts below can be
    // predicted.
    shower->_spawnRateMin = shower->_spawnRateMax = 0.5f;
    shower->_prefabMeteor = {Engine::TemplateRef("Prefabs/Meteors/MeteorSmall")};
    object->SetActive(true);
    // Nothing clears the meteors here, so each one is a new pooled instance.
    auto made = [&] {
        return ManagerPool::Instance()->InstanceCount(shower->_prefabMeteor[0].Get());
    };
    Seconds(4);
    const std::size_t beforeOff = made();
    // Four seconds at one meteor per 0.5 s make about eight; six leaves room for the start and
    // frame rounding.
    EXPECT_GE(beforeOff, 6u);
    shower->gameObject().SetActive(false);
    Seconds(3);
    EXPECT_EQ(made(), beforeOff);
    shower->gameObject().SetActive(true);
    Seconds(5.9);  // 9.9 s of running in all
    const std::size_t atTheEnd = made();
    // If the 3 s switched off counted towards the length, only 3 s would remain and bring about
    // six meteors, too few for this.
    EXPECT_GT(atTheEnd, beforeOff + 8) << "meteors come again once it is back on";
    Seconds(3);
    // Only 0.1 s of the 10 s is left, enough for one more meteor. Had switching on restarted the
    // length, these 3 s would bring about six.
    EXPECT_LE(made(), atTheEnd + 1) << "and stop 10 s after it first ran";
}

TEST_F(WaveFixture, AMeteorBreaksUnderAHitLargerThanItsHealthAndGivesNothing) {
    data->_gameState = GameState::Playing;
    GameObject* rock = ObjectPoolExtention::Spawn(Engine::TemplateRef("Prefabs/Meteors/MeteorBig"),
                                                  nullptr, {0, 5});
    auto* meteor = rock->GetComponent<Meteor>();
    ASSERT_NE(meteor, nullptr);
    Frame();
    const int health = meteor->_health;
    // The meteor breaks only when its health falls below 0, so this hit takes it to exactly 0 and
    // the next point of damage breaks it.
    meteor->GotHit(health);
    EXPECT_TRUE(rock->activeSelf()) << "a hit equal to its health leaves it at 0";
    meteor->GotHit(1);
    EXPECT_FALSE(rock->activeSelf()) << "back to the pool";
    EXPECT_EQ(data->_earnScore, 0);
    // The effect is a static member of Meteor, so its pool count is looked up without going
    // through the broken rock.
    EXPECT_NE(ManagerPool::Instance()->InstanceCount(Meteor::_dieEffect.Get()), 0u)
        << "the shared meteor effect shows";
}
