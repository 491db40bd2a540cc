/*
 * Flies player bullets, homing and straight enemy bullets, a laser beam and spinners through a
 * live world and checks where they are, what they hit and when they switch off. Two time scales
 * matter: the one in data slows enemy things, while the one in the world's clock stops everything
 * that runs on game time. Bullets and beams are mostly pooled, so the end of a shot shows as an
 * inactive object that can still be read and switched on again.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/tween/Tween.h"
#include "game/BattleTestSupport.h"
#include "game/battle/level/IHealth.h"
#include "game/battle/player/Player.h"
#include "game/battle/weapons/BulletBase.h"
#include "game/battle/weapons/BulletBehavior.h"
#include "game/battle/weapons/BulletFollow.h"
#include "game/battle/weapons/BulletNormal.h"
#include "game/battle/weapons/GunRotate.h"
#include "game/battle/weapons/Laser.h"
#include "game/battle/weapons/RotateRandom.h"

using namespace App;
using Engine::Vec3;

namespace {

// A ship stand-in that counts the contacts it gets.
struct Toucher : Engine::Component {
    int touches = 0;
    void OnTriggerEnter(Engine::Collider&) override { ++touches; }
};

// A target that counts what hits it.
struct Target : Engine::Component, IHealth {
    int hits = 0;
    int damage = 0;
    void GotHit(int damageTaken) override {
        ++hits;
        damage += damageTaken;
    }
};

// Starts each test in the Playing state; a test that needs the ship to hold still changes it
// afterwards.
struct BulletFixture : GameTest::BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        data->_gameState = GameState::Playing;
    }
    BulletBehavior* Fire(Vec3 from, Vec3 to, int damage) {
        Engine::GameObject* o = Engine::Instantiate("Prefabs/Bullets/BulletHammer", nullptr, from);
        auto* bullet = o->GetComponent<BulletBehavior>();
        // The end point and damage are set after the prefab is made, so the bullet must get its
        // data before the next frame runs.
        bullet->SetData(from, to, damage);
        return bullet;
    }
    Target* TargetAt(Vec3 at) {
        Engine::GameObject* o = world->CreateObject("Enemy");
        o->transform().SetPosition(at);
        // Layer 10 is where the player's bullets find their targets in these tests; the ships
        // below use layer 8 for enemy weapons.
        o->AddComponent<Engine::CircleCollider>()->SetLayer(10);
        return o->AddComponent<Target>();
    }
};

}  // namespace

TEST_F(BulletFixture, ABulletDamagesOnlyOneOfTwoOverlappingTargets) {
    // The pooled pass has to come first, because the second pass destroys the pool and nothing
    // brings it back. Without a pool the bullet stays active after its hit, so that pass shows
    // that the single hit does not depend on the bullet being switched off.
    for (bool withPool : {true, false}) {
        if (!withPool) {
            world->Destroy(&ManagerPool::Instance()->gameObject());
            Frame();
        }
        Target* a = TargetAt({0, 3});
        // Both targets stand on the same spot, so the bullet meets them together and must still
        // pick just one.
        Target* b = TargetAt({0, 3});
        BulletBehavior* bullet = Fire({0, 0}, {0, 30}, 7);
        // At 15 units per second the bullet is at about y = 7.5 by now, past the targets at y = 3.
        Seconds(0.5);
        EXPECT_EQ(a->hits + b->hits, 1) << (withPool ? "with" : "without") << " a pool";
        EXPECT_EQ(a->damage + b->damage, 7);
        EXPECT_EQ(bullet->gameObject().activeSelf(), !withPool)
            << "recycled into the pool, which without one does nothing";
        // Removes the pair so that the next pass has only its own two targets at this spot.
        world->Destroy(&a->gameObject());
        world->Destroy(&b->gameObject());
        Frame();
    }
}

TEST_F(BulletFixture, FlightFollowsGameTimeSoPauseFreezesItAndSlowMotionDoesNot) {
    data->_timeScale = 0.4f;  // slows enemies, not the player's bullets
    BulletBehavior* bullet = Fire({0, -5}, {0, 25}, 1);
    Seconds(0.5);
    const float y = bullet->transform().position().y;
    // The 30 units take 2 s, so 0.5 s brings the bullet from -5 to 2.5. If the slow motion
    // applied, it would be at -5 + 15 x 0.4 x 0.5 = -2, far outside the tolerance.
    EXPECT_NEAR(y, -5 + 15 * 0.5, 0.3);
    world->time().timeScale = 0;
    Seconds(1);
    EXPECT_FLOAT_EQ(bullet->transform().position().y, y) << "frozen while paused";
    world->time().timeScale = 1;
    Seconds(0.5);
    EXPECT_NEAR(bullet->transform().position().y, y + 7.5f, 0.3) << "carries on where it was";
    Seconds(2);
    // The bullet was near y = 10 and needed only 1 s more, so the rest of the 2 s shows that it
    // does not run past its end.
    EXPECT_FLOAT_EQ(bullet->transform().position().y, 25) << "and waits at the end of its path";
}

TEST_F(BulletFixture, AHomingBulletTurnsOnlyUntilItsFollowTimeAndGoesAtItsLifeTime) {
    Engine::GameObject* ship = Engine::Instantiate("Prefabs/GamePlayAutoImport/Player");
    Frame();
    // The ship's own tweens would move it away from the position set below, so they are stopped
    // once a frame has passed.
    Engine::Tween::KillTweensOf(*ship);
    data->_gameState = GameState::Paused;  // the ship stays where the test puts it
    ship->transform().SetPosition({0, -6, 0});

    // Left unrealized until its speed and times are set, so the bullet starts with these values
    // and not with its defaults.
    Engine::GameObject* o = world->CreateUnrealized("Homing", nullptr, true);
    o->transform().SetPosition({0, 4, 0});
    auto* homing = o->AddComponent<BulletFollow>();
    homing->_speed = 2;
    homing->_timeFollow = 1;
    homing->_timeLife = 2;
    world->Realize(o);

    Seconds(0.5);
    EXPECT_NEAR(o->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(o->transform().rotation(), -180, 1e-3) << "its up axis along its motion";
    // After 0.5 s at speed 2 the bullet has come from y = 4 down to y = 3, so the ship is now
    // level with it and straight to its right.
    ship->transform().SetPosition({6, 4 - 1, 0});  // off to the right, before the follow time
    Seconds(0.25);
    EXPECT_GT(o->transform().position().x, 0.1f) << "it turns while it follows";

    // The clock for the bullet now stands at 0.5 + 0.25 + 0.3 = 1.05 s, just past the follow time
    // of 1 s.
    Seconds(0.3);  // past the follow time
    const Vec3 direction = homing->_directionNormalize;
    const Vec3 at = o->transform().position();
    // The ship jumps to the lower left; a bullet that still followed would bend that way and leave
    // the stored direction.
    ship->transform().SetPosition({-6, -6, 0});
    Seconds(0.5);
    const Vec3 moved = o->transform().position() - at;
    EXPECT_NEAR(moved.Normalized().x, direction.x, 1e-4) << "straight on after the follow time";
    EXPECT_NEAR(moved.Normalized().y, direction.y, 1e-4);
    // About 1.55 s have passed here, still under the life time of 2 s; the next half second takes
    // it to 2.05 s.
    EXPECT_TRUE(o->activeSelf());
    Seconds(0.5);
    EXPECT_FALSE(o->activeSelf()) << "recycled at its life time, on screen or not";
}

TEST_F(BulletFixture, EnemyBulletsAreSlowedBySlowMotionAndGoAwayOnContact) {
    Engine::GameObject* o =
        Engine::Instantiate("Prefabs/EnemyWeapons/BulletNormal", nullptr, Vec3{0, 5, 0});
    auto* mover = o->GetComponent<BulletNormal>();
    mover->_speed = 2;
    mover->_endPosition = {0, -5, 0};
    data->_timeScale = 0.4f;
    Seconds(1);
    // Speed 2 at a time scale of 0.4 covers 0.8 units in one second.
    EXPECT_NEAR(o->transform().position().y, 5 - 0.8f, 0.05);
    data->_timeScale = 1;
    // Ten seconds at full speed would cover 20 units, more than the 9.2 that are left, so the
    // bullet must be resting on its end point.
    Seconds(10);
    EXPECT_FLOAT_EQ(o->transform().position().y, -5) << "stops on its end point";
    EXPECT_EQ(o->GetComponent<BulletBase>()->GetDamage(), 1);

    // The ship appears on top of the resting bullet, so the contact comes from the overlap and not
    // from any movement.
    Engine::GameObject* ship = world->CreateObject("Ship");
    ship->transform().SetPosition({0, -5, 0});
    ship->AddComponent<Engine::CircleCollider>()->SetLayer(8);
    Frame(3);
    EXPECT_FALSE(o->activeSelf()) << "back in the pool after touching the ship";
}

TEST_F(BulletFixture, ABeamOpensStaysItsDurationClosesAndSwitchesOff) {
    // A ship right under the emitter: the warning line before the opening does not touch it.
    Engine::GameObject* ship = world->CreateObject("Ship");
    ship->transform().SetPosition({0, -5, 0});
    ship->AddComponent<Engine::CircleCollider>()->SetLayer(8);
    auto* toucher = ship->AddComponent<Toucher>();
    Engine::GameObject* o = Engine::Instantiate("Prefabs/EnemyWeapons/Laser");
    auto* laser = o->GetComponent<Laser>();
    const float width = laser->_scale.x;
    const float delay = laser->_delayDuration;
    ASSERT_GT(delay, 0.1f);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, 0);
    Seconds(delay - 0.05);
    EXPECT_EQ(toucher->touches, 0) << "not open yet";
    // This is 0.25 s after the opening began, by which time the beam has reached its full width.
    Seconds(0.3);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, width);
    EXPECT_EQ(toucher->touches, 1) << "open";
    // With the ship gone, the rest of the test concerns only the width and the switching off.
    world->Destroy(ship);
    // Open for its duration counted from the start of the opening, then 0.2 s to close.
    Seconds(laser->_duration - 0.3);
    EXPECT_FLOAT_EQ(o->transform().localScale().x, width);
    Seconds(0.15);
    EXPECT_TRUE(o->activeSelf());
    EXPECT_LT(o->transform().localScale().x, width) << "closing";
    Seconds(0.15);
    EXPECT_FALSE(o->activeSelf());

    o->SetActive(true);  // fired again from the pool, then removed by the bomb while open
    Seconds(1);
    laser->DestroyThis();
    EXPECT_FALSE(o->activeSelf());
    o->SetActive(true);
    // Timers left from the firing 1 s earlier would switch the beam off about 0.8 s before its
    // duration ends, so a check 0.1 s before that end would catch them.
    Seconds(delay + laser->_duration - 0.1);
    EXPECT_TRUE(o->activeSelf()) << "nothing left over from the earlier firings closes it early";
}

TEST_F(BulletFixture, SpinnersTurnAtTheirOwnSpeedAndGunSpinnersPickAStartAndADirection) {
    data->_timeScale = 0.4f;  // spinners ignore slow motion
    Engine::GameObject* o = world->CreateUnrealized("Spinner", nullptr, true);
    auto* spinner = o->AddComponent<RotateRandom>();
    spinner->_randomRotate = true;
    spinner->_randRotateMin = 30;
    spinner->_randRotateMax = 60;
    world->Realize(o);
    Frame();
    // The speed is picked at random when the spinner starts, so it is read after a frame and used
    // as the expected value.
    const float speed = spinner->_rotateSpeed;
    EXPECT_GE(speed, 30);
    EXPECT_LE(speed, 60);
    const float before = o->transform().localRotation();
    Seconds(1);
    // One second turns it by its full speed in degrees, within 2 percent; with slow motion it
    // would be only 0.4 of that.
    EXPECT_NEAR(o->transform().localRotation() - before, speed, speed * 0.02f);

    Engine::GameObject* g = world->CreateObject("Gun");
    auto* gun = g->AddComponent<GunRotate>();
    bool sawNegative = false, sawPositive = false;
    // The start angle and the sign are random, so the gun is enabled often enough to see both
    // signs. The angle is set back to 0 each time, so the value read comes from that enabling
    // alone, before a frame has turned it.
    for (int i = 0; i < 40; ++i) {
        g->SetActive(false);
        g->transform().SetLocalRotation(0);
        g->SetActive(true);
        const float start = g->transform().localRotation();
        EXPECT_GE(start, 0);
        EXPECT_LE(start, 359);
        EXPECT_FLOAT_EQ(start, static_cast<float>(static_cast<int>(start))) << "whole degrees";
        EXPECT_FLOAT_EQ(std::abs(gun->_rotateSpeed), 10);
        (gun->_rotateSpeed < 0 ? sawNegative : sawPositive) = true;
    }
    EXPECT_TRUE(sawNegative && sawPositive) << "each enabling may flip the direction";
}
