#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Trace.h"
#include "engine/tween/Tween.h"
#include "game/battle/bosses/BossFixture.h"
#include "game/battle/bosses/skills/BossAlienBullet.h"
#include "game/battle/bosses/skills/BossAlienLaser.h"
#include "game/battle/bosses/skills/BossBagonSpawn.h"
#include "game/battle/bosses/skills/BossBeeGun.h"
#include "game/battle/bosses/skills/BossBeeSpawnEnemy.h"
#include "game/battle/bosses/skills/BossChildsDropdown.h"
#include "game/battle/bosses/skills/BossGodBullet.h"
#include "game/battle/bosses/skills/BossRotateMove.h"
#include "game/battle/bosses/skills/DropDownAndRotate.h"
#include "game/battle/bosses/skills/MinionBeeDropDown.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/enemies/moves/EnemiesDropdown.h"
#include "game/battle/weapons/BulletFollow.h"
#include "game/battle/weapons/BulletNormal.h"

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

// The straight bullets in flight, by where they are headed; handed back to the pool when `take`.
std::vector<Vec3> BulletEnds(Engine::World& world, bool take = true) {
    std::vector<GameObject*> found;
    world.FindAllWithTag("EnemyWeapon", found);
    std::vector<Vec3> ends;
    for (GameObject* bullet : found) {
        if (auto* normal = bullet->GetComponent<BulletNormal>())
            ends.push_back(normal->_endPosition);
        if (take) ObjectPoolExtention::Recycle(bullet);
    }
    return ends;
}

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

// A burst without a bullet template places nothing (the pool would hand out bare objects).
TEST_F(BossFixture, TheAimedBurstWithoutABulletPlacesNothing) {
    auto* boss = Enemy({0, 4, 0}, 100, "Boss");
    auto* burst = boss->gameObject().AddComponent<BossGodBullet>();
    burst->_cooldown = 100;
    burst->_deltaPosition = {{-1, -2, 0}, {1, -2, 0}};
    Frame();
    const std::size_t objects = world->ObjectCount();
    burst->Skill();
    Seconds(2);
    EXPECT_TRUE(burst->_listBullet.empty());
    EXPECT_EQ(world->ObjectCount(), objects);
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

// A hatch asking for more minions than there are offsets makes one per offset.
TEST_F(BossFixture, AHatchMakesNoMoreMinionsThanItHasOffsets) {
    auto* boss = Enemy({0, 5, 0}, 1000, "Boss");
    auto* hatch = boss->gameObject().AddComponent<BossBagonSpawn>();
    hatch->_cooldown = 100;
    hatch->_countSpawnAtATime = 4;
    hatch->_childsPosition = {{-2, -1}, {2, -1}};
    hatch->_childPrefab = Engine::TemplateRef("Prefabs/Enemies/Mite");
    Frame();
    hatch->SpawnChilds();
    EXPECT_EQ(hatch->AliveChilds(), 2);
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

// Spaced: one bullet every `_fireRate`, the first at once, all from where the boss was when it
// fired; with `_fireRate` 0, every round at once.
TEST_F(BossFixture, TheAlienVolleyComesSpacedFromWhereItFiredOrAllAtOnce) {
    std::vector<double> shots;
    auto traced = Engine::Trace::SetObserver([&](const nlohmann::json& line) {
        if (line["kind"] == "battle" && line["name"] == "EnemyShot") shots.push_back(line["t"]);
    });
    for (float fireRate : {0.1f, 0.0f}) {
        SCOPED_TRACE(fireRate);
        shots.clear();
        auto* boss = Enemy({0, 5, 0}, 100, "Boss");
        auto* volley = boss->gameObject().AddComponent<BossAlienBullet>();
        volley->_cooldown = 100;
        volley->_bulletPrefab = Engine::TemplateRef("Prefabs/EnemyWeapons/BulletNormal");
        volley->_bulletSpeed = 0.01f;
        volley->_fireRate = fireRate;
        volley->_repeat = 2;
        volley->_targetPositions = {{-5, -20}, {0, -20}, {5, -20}};
        Frame();
        const double start = world->time().time;
        volley->Skill();
        Seconds(0.15);
        boss->transform().SetPosition({2, 5, 0});
        Seconds(1);
        ASSERT_EQ(shots.size(), 6u);
        for (std::size_t k = 0; k < shots.size(); ++k)
            EXPECT_NEAR(shots[k] - start, fireRate * static_cast<double>(k), kFrameTime + 1e-6)
                << k;
        for (const Vec3& end : BulletEnds(*world)) {
            EXPECT_FLOAT_EQ(end.y, -15);
            EXPECT_TRUE(end.x == -5 || end.x == 0 || end.x == 5) << end.x << ": not from x 0";
        }
        world->Destroy(&boss->gameObject());
        Frame();
    }
    Engine::Trace::SetObserver(std::move(traced));
}

// Beams on the move: out to the end point in 1.5 s, back 5 s after the skill fired, in 1.5 s.
TEST_F(BossFixture, TheMovingBeamsGoOutToTheirEndPointAndComeBack) {
    auto* boss = Enemy({0, 4, 0}, 100, "Boss");
    auto* beams = boss->gameObject().AddComponent<BossAlienLaser>();
    beams->_cooldown = 100;
    beams->_endPositions = {2, 1, 0};
    Frame();
    beams->Skill();
    Seconds(1.55);
    EXPECT_LT(Vec3::Distance(boss->transform().position(), {2, 1, 0}), 1e-3f);
    Seconds(3.4);
    EXPECT_LT(Vec3::Distance(boss->transform().position(), {2, 1, 0}), 1e-3f) << "still out";
    Seconds(1.6);
    EXPECT_LT(Vec3::Distance(boss->transform().position(), {0, 4, 0}), 1e-3f);
}

// Only the shown guns fire, each along its own up axis; after a roll the timer restarts
// somewhere in the first cooldown - 1 seconds rather than at 0.
TEST_F(BossFixture, TheBeeGunsFireFromTheShownGunsAlongTheirAim) {
    auto* boss = Enemy({0, 4, 0}, 100, "Boss");
    auto* gun = boss->gameObject().AddComponent<BossBeeGun>();
    gun->_cooldown = 3;
    gun->_percent = 0;
    gun->_bulletPrefab = Engine::TemplateRef("Prefabs/EnemyWeapons/BulletNormal");
    gun->_bulletSpeed = 0.01f;
    for (float x : {-1.0f, 0.0f, 1.0f}) {
        GameObject* g = world->CreateObject("Gun", &boss->gameObject(), false);
        g->transform().SetPosition({x, 3, 0});
        g->transform().SetRotation(180 - 30 * x);
        gun->gunBees.emplace_back(g);
    }
    Frame();
    gun->SetCountGun(2);
    EXPECT_TRUE(gun->gunBees[1]->activeSelf());
    EXPECT_FALSE(gun->gunBees[2]->activeSelf());
    gun->Skill();
    const std::vector<Vec3> ends = BulletEnds(*world);
    ASSERT_EQ(ends.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const Engine::GameObject& g = *gun->gunBees[i];
        const Vec3 aim = g.transform().position() + g.transform().up() * BossBeeGun::kShotReach;
        EXPECT_TRUE(Vec3::Distance(ends[0], aim) < 1e-3f || Vec3::Distance(ends[1], aim) < 1e-3f)
            << "gun " << i;
    }

    float latest = 0;
    for (int roll = 0; roll < 20; ++roll) {
        gun->_timeCount = gun->_cooldown + 0.01f;
        Frame();
        EXPECT_LE(gun->_timeCount, gun->_cooldown - 1 + kFrameTime + 1e-4);
        latest = std::max(latest, gun->_timeCount);
    }
    EXPECT_GT(latest, 0.5f) << "not always from the start of the cooldown";
}

// A minion's dive is one way: at its end the minion is gone, giving its score, though it was not
// authored to stay away.
TEST_F(BossFixture, AMinionsDiveEndsItsLife) {
    EnemiesBase* minion = Enemy({0, 3, 0});
    minion->_score = 15;
    auto* dive = minion->gameObject().AddComponent<MinionBeeDropDown>();
    dive->_cooldown = 100;
    dive->_speed = 6;
    dive->_ways = {{0, -3}};
    ASSERT_FALSE(dive->_isNotMoveBack);
    Frame();
    data->_earnScore = 0;
    const Engine::Handle<GameObject> handle(&minion->gameObject());
    dive->Skill();
    Seconds(0.4);
    EXPECT_TRUE(handle) << "still diving";
    Seconds(0.3);
    EXPECT_FALSE(handle);
    EXPECT_EQ(data->_earnScore, 15);
}

// The roam bounces about the view for its duration, then flies back and stops near its place.
TEST_F(BossFixture, TheRoamBouncesAboutTheViewThenFliesBackAndStops) {
    auto* boss = Enemy({0, 5, 0}, 100, "Boss");
    auto* roam = boss->gameObject().AddComponent<BossRotateMove>();
    roam->_cooldown = 100;
    roam->_percent = 0;
    roam->_duration = 3;
    Frame();
    roam->Skill();
    EXPECT_EQ(roam->_moveState, RotateMoveState::MoveAround);
    roam->_direction = {1, 0.2f, 0};  // across to the right edge, then the left, in 3 s
    const Vec3 low = roam->_leftBottom;
    const Vec3 high = roam->_rightTop;
    float leftmost = 0;
    float rightmost = 0;
    for (int f = 0; f < 175; ++f) {
        Frame();
        const Vec3 at = boss->transform().position();
        ASSERT_TRUE(at.x >= low.x - 1e-3f && at.x <= high.x + 1e-3f && at.y >= low.y - 1e-3f &&
                    at.y <= high.y + 1e-3f)
            << "frame " << f;
        leftmost = std::min(leftmost, at.x);
        rightmost = std::max(rightmost, at.x);
    }
    EXPECT_NEAR(rightmost, high.x, 1e-3f);
    EXPECT_NEAR(leftmost, low.x, 1e-3f) << "turned back at the edge";
    Seconds(0.1);
    EXPECT_EQ(roam->_moveState, RotateMoveState::MoveBack);
    Seconds(3);
    EXPECT_EQ(roam->_moveState, RotateMoveState::Unknown);
    const Vec3 rest = boss->transform().position();
    EXPECT_LT(Vec3::Distance(rest, {0, 5, 0}), BossRotateMove::kHome);
    Seconds(0.5);
    EXPECT_EQ(boss->transform().position(), rest) << "and stays";
}
