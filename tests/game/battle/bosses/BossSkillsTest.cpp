#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/tween/Tween.h"
#include "game/battle/bosses/BossFixture.h"
#include "game/battle/bosses/skills/BossBagonSpawn.h"
#include "game/battle/bosses/skills/BossBeeSpawnEnemy.h"
#include "game/battle/bosses/skills/BossChildsDropdown.h"
#include "game/battle/bosses/skills/BossGodBullet.h"
#include "game/battle/bosses/skills/DropDownAndRotate.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"
#include "game/battle/weapons/BulletFollow.h"

using namespace App;
using BossTest::BossFixture;
using BossTest::Spawner;
using Engine::GameObject;
using Engine::Vec3;

namespace {

constexpr double kFrameTime = 1.0 / 60;

// Counts how often the threshold fires the spawn.
struct CountingSpawn : BossBeeSpawnEnemy {
    int fired = 0;
    void Skill() override {
        ++fired;
        BossBeeSpawnEnemy::Skill();
    }
};

}  // namespace

// Eight offsets: placed one every 0.1 s from the last offset to the first, each tweened to its
// place; released from 1.5 s, the last placed first, one every 0.1 s.
TEST_F(BossFixture, TheAimedBurstPlacesEightBulletsThenLetsThemGoLastPlacedFirst) {
    auto* boss = Enemy({0, 4, 0}, 100, "Boss");
    auto* burst = boss->gameObject().AddComponent<BossGodBullet>();
    burst->_cooldown = 100;
    burst->_bullet = Engine::TemplateRef("Prefabs/EnemyWeapons/BulletFollow");
    burst->_bulletSpeed = 6;
    for (int k = 0; k < 8; ++k)
        burst->_deltaPosition.push_back({-3.5f + static_cast<float>(k), -2, 0});
    Frame();
    const double start = world->time().time;
    burst->Skill();
    std::vector<double> placed;
    std::vector<double> released(8, -1);
    auto bullet = [&](std::size_t k) {
        return burst->_listBullet[k]->GetComponent<BulletFollow>();
    };
    while (world->time().time - start < 2.5) {
        while (placed.size() < burst->_listBullet.size())
            placed.push_back(world->time().time - start);
        for (std::size_t k = 0; k < placed.size(); ++k) {
            if (released[k] < 0 && bullet(k)->_speed == 6) released[k] = world->time().time - start;
        }
        if (std::fabs(world->time().time - start - 1.45) < kFrameTime / 2) {
            // Settled ones sit on their offsets, still; the i-th placed took offset 7 - i.
            for (std::size_t k = 0; k <= 4; ++k)
                EXPECT_LT(Vec3::Distance(burst->_listBullet[k]->transform().position(),
                                         Vec3{0, 4, 0} + burst->_deltaPosition[7 - k]),
                          1e-3f)
                    << k;
            EXPECT_FLOAT_EQ(bullet(0)->_timeFollow, BossGodBullet::kParkedTime);
        }
        Frame();
    }
    ASSERT_EQ(placed.size(), 8u);
    for (std::size_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(placed[k], 0.1 * static_cast<double>(k), kFrameTime + 1e-6);
        EXPECT_NEAR(released[k], 1.5 + 0.1 * static_cast<double>(7 - k), kFrameTime + 1e-6);
        EXPECT_FLOAT_EQ(bullet(k)->_timeFollow, 0) << "flies straight along its last aim";
    }
}

// Six living minions stop the hatching; once one dies it hatches again, up to six.
TEST_F(BossFixture, HatchingStopsAtSixLivingMinionsAndResumesWhenOneDies) {
    auto* boss = Enemy({0, 5, 0}, 1000, "Boss");
    auto* hatch = boss->gameObject().AddComponent<BossBagonSpawn>();
    hatch->_cooldown = 100;
    hatch->_countSpawnAtATime = 3;
    hatch->_childsPosition = {{-2, -1}, {0, -2}, {2, -1}};
    hatch->_childPrefab = Engine::TemplateRef("Prefabs/Enemies/Mite");
    hatch->_delaySpawn = 0.5f;
    Frame();
    hatch->SkillAble();
    Seconds(0.4);
    EXPECT_EQ(CountTagged("Enemy"), 0) << "after its delay";
    Seconds(0.2);
    EXPECT_EQ(CountTagged("Enemy"), 3);
    for (int round = 0; round < 2; ++round) {
        hatch->SkillAble();
        Seconds(0.6);
    }
    EXPECT_EQ(CountTagged("Enemy"), 6);
    EXPECT_EQ(hatch->_enemyList.size(), 6u);
    EXPECT_EQ(hatch->AliveChilds(), 6);

    hatch->_enemyList[0]->GotHit(1000);
    Frame();
    EXPECT_EQ(hatch->AliveChilds(), 5);
    hatch->SkillAble();
    Seconds(0.6);
    EXPECT_EQ(hatch->AliveChilds(), 6) << "one more, not three";
    EXPECT_EQ(hatch->_enemyList.size(), 7u) << "the dead one stays listed";
}

// With `_loseHealth` 100 a hit of 150 spawns once; the 50 it lost beyond the threshold count
// nothing, and the next spawn comes 100 below the health where the last one came.
TEST_F(BossFixture, WoundMinionsComeOncePerThresholdHoweverBigTheHit) {
    auto* boss = Enemy({0, 5, 0}, 1000, "Boss");
    auto* spawn = boss->gameObject().AddComponent<CountingSpawn>();
    spawn->_loseHealth = 100;
    spawn->_countSpawnAtATime = 2;
    spawn->_childPrefab = Engine::TemplateRef("Prefabs/Enemies/Mite");
    Frame(2);
    EXPECT_FLOAT_EQ(spawn->_startLoseHealth, 1000);
    boss->GotHit(150);
    Frame(3);
    EXPECT_EQ(spawn->fired, 1);
    EXPECT_FLOAT_EQ(spawn->_startLoseHealth, 850);
    Seconds(0.6);
    ASSERT_EQ(CountTagged("Enemy"), 2) << "one slot each, 0.5 s apart";
    for (const auto& child : spawn->GetChilds()) {
        EXPECT_LT(Vec3::Distance(child->transform().position(), {0, 5, 0}), 0.1f) << "on the boss";
        EXPECT_FALSE(child->GetComponent<EnemiesBase>()->_moving) << "and free at once";
    }
    boss->GotHit(60);
    Frame(3);
    EXPECT_EQ(spawn->fired, 1);
    boss->GotHit(50);
    Frame(3);
    EXPECT_EQ(spawn->fired, 2);
    Seconds(1);
    EXPECT_EQ(CountTagged("Enemy"), 2) << "both slots were still filled";
}

// The sweep gathers the free minions into the nest (leaving a diving one where it is), takes the
// nest out and back, then lets them go back to their places; a boss killed mid-sweep still lets
// them go.
TEST_F(BossFixture, TheNestSweepLeavesDivingMinionsOutAndLetsTheOthersGoEvenIfTheBossDies) {
    auto* boss = Enemy({0, 5, 0}, 1000, "Boss");
    auto* spawner = boss->gameObject().AddComponent<Spawner>();
    GameObject* nest = world->CreateObject("Nest", &boss->gameObject());
    auto* sweep = boss->gameObject().AddComponent<DropDownAndRotate>();
    sweep->_cooldown = 100;
    sweep->moveDuration = 1;
    sweep->from = {0, 3, 0};
    sweep->to = {0, -2, 0};
    sweep->childsPosition = {{-1, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    sweep->nest = nest;
    GameObject* row = world->CreateObject("Row1");
    std::vector<EnemiesBase*> minions;
    for (Vec3 at : {Vec3{-2, 3, 0}, Vec3{2, 3, 0}, Vec3{0, 2, 0}}) {
        minions.push_back(Enemy(at, 50, "Enemy", row));
        spawner->childs.emplace_back(&minions.back()->gameObject());
    }
    minions[1]->_moving = true;  // on a dive
    Frame();
    EXPECT_EQ(nest->parent(), nullptr);
    EXPECT_EQ(nest->transform().position(), Vec3(0, 3, 0));

    for (bool bossDies : {false, true}) {
        SCOPED_TRACE(bossDies ? "the boss dies mid-sweep" : "a whole sweep");
        sweep->Skill();
        ASSERT_EQ(sweep->childsList.size(), 2u);
        EXPECT_EQ(sweep->childsList[0].Get(), &minions[0]->gameObject());
        EXPECT_EQ(sweep->childsList[1].Get(), &minions[2]->gameObject());
        EXPECT_EQ(minions[1]->gameObject().parent(), row) << "the diver is left alone";
        EXPECT_EQ(minions[0]->gameObject().parent(), nest);
        EXPECT_TRUE(minions[0]->_moving) << "held in the nest";
        Seconds(1.1);
        EXPECT_LT(Vec3::Distance(minions[0]->transform().localPosition(), {-1, 0, 0}), 1e-3f);
        EXPECT_LT(Vec3::Distance(minions[2]->transform().localPosition(), {0, 1, 0}), 1e-3f);
        if (bossDies) boss->GotHit(5000);
        Seconds(1.85);  // 2 s held, then nearly the whole 1 s out
        EXPECT_LT(Vec3::Distance(nest->transform().position(), {0, -2, 0}), 0.05f);
        Seconds(2.2);  // the rest, 1 s back, then 1 s to their places
        for (int i : {0, 2}) {
            SCOPED_TRACE(i);
            EXPECT_EQ(minions[i]->gameObject().parent(), row);
            EXPECT_FALSE(minions[i]->_moving);
        }
        EXPECT_LT(Vec3::Distance(minions[0]->transform().position(), {-2, 3, 0}), 1e-3f);
        EXPECT_LT(Vec3::Distance(minions[2]->transform().position(), {0, 2, 0}), 1e-3f);
        EXPECT_EQ(minions[1]->transform().position(), Vec3(2, 3, 0));
    }
}

// Minions dive one after another; one already on a dive keeps to it (its slot marker stays).
TEST_F(BossFixture, MinionsAreSentToDiveInTurnExceptOneAlreadyDiving) {
    auto* boss = Enemy({0, 5, 0}, 1000, "Boss");
    auto* spawner = boss->gameObject().AddComponent<Spawner>();
    auto* send = boss->gameObject().AddComponent<BossChildsDropdown>();
    send->_cooldown = 100;
    send->_deltaTime = 0.3f;
    std::vector<EnemiesDropdown*> dives;
    for (float x : {-2.0f, 2.0f}) {
        EnemiesBase* minion = Enemy({x, 3, 0});
        auto* dive = minion->gameObject().AddComponent<EnemiesDropdown>();
        dive->_cooldown = 100;
        dive->_speed = 2;
        dive->_ways = {{0, -6}};
        dives.push_back(dive);
        spawner->childs.emplace_back(&minion->gameObject());
    }
    Frame();
    dives[1]->Skill();
    Seconds(0.5);
    const Vec3 slot = dives[1]->_illusion->transform().position();
    send->Skill();
    Seconds(0.2);
    EXPECT_FALSE(dives[0]->_moveDown) << "after the first wait";
    Seconds(0.15);
    EXPECT_TRUE(dives[0]->_moveDown);
    Seconds(0.3);
    EXPECT_EQ(dives[1]->_illusion->transform().position(), slot);
}
