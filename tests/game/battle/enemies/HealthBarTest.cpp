/*
 * Ties a health bar to one enemy and checks that the bar shrinks with the enemy's health and
 * disappears after it. Hits change the health at once, while the bar's scale and the removal of
 * dead objects follow in world frames, so a frame separates each hit from its check.
 */
#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/HealthBar.h"

using namespace App;

namespace {

struct BarFixture : ::testing::Test {
    Engine::World world;
    EnemiesBase* enemy = nullptr;
    HealthBar* bar = nullptr;
    // A handle turns false once its object is destroyed, so it can be tested after the bar is
    // gone, when the plain pointer can't.
    Engine::Handle<Engine::GameObject> barObject;

    void SetUp() override {
        Engine::GameObject* e = world.CreateObject("enemy");
        e->SetTag("Enemy");
        enemy = e->AddComponent<EnemiesBase>();
        // Set before the first frame, so the bar takes 40 as its full health.
        enemy->_health = 40;
        Engine::GameObject* b = world.CreateObject("bar");
        b->transform().SetLocalScale({2, 0.5f, 1});
        bar = b->AddComponent<HealthBar>();
        barObject = b;
        bar->SetTarget(enemy);
        world.Frame(GameTest::kFrame);
    }
};

}  // namespace

TEST_F(BarFixture, ScalesWithRemainingHealthKeepingYAndZ) {
    EXPECT_FLOAT_EQ(bar->maxHealth, 40);
    enemy->GotHit(10);
    world.Frame(GameTest::kFrame);
    const Engine::Vec3 s = bar->transform().localScale();
    EXPECT_FLOAT_EQ(s.x, 1.5f);  // 30 / 40 of the original 2
    EXPECT_FLOAT_EQ(s.y, 0.5f);
    EXPECT_FLOAT_EQ(s.z, 1);
}

TEST_F(BarFixture, DestroysItselfTheFrameAfterItsEnemyDies) {
    // One more than the health, because a hit of exactly 40 would leave the enemy alive at zero.
    enemy->GotHit(41);
    world.Frame(GameTest::kFrame);  // the enemy goes at the end of this frame
    EXPECT_TRUE(barObject);
    world.Frame(GameTest::kFrame);  // the bar sees it gone and goes too
    EXPECT_FALSE(barObject);
}

TEST(EnemiesBase, AHitEqualToTheHealthLeavesItAliveAtZero) {
    Engine::World world;
    Engine::GameObject* o = world.CreateObject("enemy");
    Engine::Handle<Engine::GameObject> handle(o);
    auto* enemy = o->AddComponent<EnemiesBase>();
    world.Frame(GameTest::kFrame);
    EXPECT_FLOAT_EQ(enemy->_maxHealt, 10);
    EXPECT_EQ(enemy->GetDamage(), 1);
    enemy->GotHit(10);
    world.Frame(GameTest::kFrame);
    ASSERT_TRUE(handle);
    EXPECT_FLOAT_EQ(enemy->_health, 0);
    enemy->GotHit(1);
    world.Frame(GameTest::kFrame);
    EXPECT_FALSE(handle);
}
