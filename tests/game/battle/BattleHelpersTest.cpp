/*
 * Tests small battle helpers one at a time: straight movers, a box that retires what enters it, an
 * arrow that returns to a recorded pose, and the scrolling backdrop. Objects are built in code, so
 * the numbers that matter stand in the test itself. The fixture supplies a world with the
 * managers, whose ManagerData holds the time scale that slows movers. The backdrop tests create
 * plain worlds without managers. Time advances in fixed frames, 60 to the second, and results are
 * compared with values worked out by hand.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/PrefStore.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/level/BackgroundMovingController.h"
#include "game/battle/level/DestroyBox.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/battle/weapons/DirectionMoving.h"
#include "game/battle/weapons/SpinArrow.h"
#include "game/progress/ManagerData.h"

using namespace App;
using Engine::GameObject;
using GameTest::kFrame;

namespace {

// Owns the world, which in turn owns the managers. `data` is a plain pointer into that world,
// valid from SetUp until TearDown resets it.
struct HelpersFixture : ::testing::Test {
    std::unique_ptr<Engine::World> world = std::make_unique<Engine::World>();
    ManagerData* data = nullptr;

    void SetUp() override {
        GameTest::UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        // The managers are added before a test creates its own objects, so movers find them in
        // place when they are enabled.
        GameObject* managers = world->CreateObject("managers");
        managers->AddComponent<ECSUpdate>();
        managers->AddComponent<ManagerPool>();
        data = managers->AddComponent<ManagerData>();
    }
    void TearDown() override { world.reset(); }

    // Creates the object unrealized, sets direction and speed, and only then realizes it, so the
    // component wakes with its final values. Without a body the mover is expected to stay put.
    GameObject* Mover(Engine::Vec3 direction, float speed, bool withBody = true) {
        GameObject* o = world->CreateUnrealized("mover", nullptr, true);
        if (withBody) o->AddComponent<Engine::Rigidbody2D>();
        auto* m = o->AddComponent<DirectionMoving>();
        m->_direction = direction;
        m->_speed = speed;
        world->Realize(o);
        return o;
    }
};

}  // namespace

TEST_F(HelpersFixture, DirectionMovingKeepsItsVelocityAndSlowMotionSlowsIt) {
    GameObject* mover = Mover({0, -1, 0}, 6);
    GameObject* still = Mover({0, -1, 0}, 6, false);
    // Sixty frames make one second, so 6 units per second downwards should end at -6.
    GameTest::RunFrames(*world, 60);
    EXPECT_NEAR(mover->transform().position().y, -6.0f, 1e-3)
        << "every frame counts, with or without a physics step in it";
    EXPECT_EQ(still->transform().position().y, 0) << "no body, no movement";

    // Slow motion comes from ManagerData and not from the world's own clock: 6 * 0.4 gives 2.4
    // units in the next second.
    data->_timeScale = 0.4f;
    const float y = mover->transform().position().y;
    GameTest::RunFrames(*world, 60);
    EXPECT_NEAR(mover->transform().position().y - y, -2.4f, 1e-3);

    mover->SetActive(false);
    GameTest::RunFrames(*world, 10);
    EXPECT_NEAR(mover->transform().position().y - y, -2.4f, 1e-3) << "unregistered when disabled";
}

TEST_F(HelpersFixture, RandomSpeedIsDrawnEachTimeItIsEnabled) {
    // A fixed seed makes the drawn speeds the same on each run, so a failure can be repeated.
    Engine::Random::Seed(7);
    // Created inactive, so the first SetActive(true) in the loop is already a real enable. The
    // object is switched off again at the end of each pass for the same reason.
    GameObject* o = world->CreateUnrealized("mover", nullptr, false);
    auto* m = o->AddComponent<DirectionMoving>();
    m->_randSpeed = true;
    m->_randSpeedMin = 2;
    m->_randSpeedMax = 3;
    world->Realize(o);
    for (int i = 0; i < 20; ++i) {
        o->SetActive(true);
        EXPECT_GE(m->_speed, 2);
        EXPECT_LE(m->_speed, 3);
        o->SetActive(false);
    }
}

TEST_F(HelpersFixture, WhateverEntersADestroyBoxGoesBackToThePool) {
    GameObject* box = world->CreateObject("bottom");
    // Centred at -11 and one unit high, the box has its top edge at -10.5. The bullet starts at
    // the origin and, at 20 units per second, gets there in a little over half a second.
    box->transform().SetPosition({0, -11, 0});
    box->AddComponent<Engine::BoxCollider>()->SetSize({12, 1});
    box->AddComponent<DestroyBox>();

    GameObject* bullet = world->CreateObject("bullet");
    bullet->AddComponent<Engine::CircleCollider>()->SetRadius(0.1f);
    bullet->AddComponent<Engine::Rigidbody2D>();
    bullet->AddComponent<DirectionMoving>()->_direction = {0, -1, 0};
    bullet->GetComponent<DirectionMoving>()->_speed = 20;
    ASSERT_TRUE(GameTest::RunUntil(
        *world, [&] { return !bullet->activeSelf(); }, 2));
    // The bullet covers about a third of a unit per frame, so it may be some way into the box when
    // it is caught; the tolerance allows for that.
    EXPECT_NEAR(bullet->transform().position().y, -10.5f, 0.5f);
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(HelpersFixture, SpinArrowGoesBackWhereItWasOneSecondInWhenAContactEnds) {
    GameObject* arrow = world->CreateObject("arrow");
    arrow->transform().SetPosition({1, 2, 0});
    arrow->transform().SetRotation(30);
    arrow->AddComponent<Engine::BoxCollider>()->SetSize({0.2f, 1});
    arrow->AddComponent<SpinArrow>();
    GameObject* peg = world->CreateObject("peg");
    // Four units to the side, well clear of the arrow, so no contact exists until the peg is
    // moved.
    peg->transform().SetPosition({5, 2, 0});
    auto* pegCollider = peg->AddComponent<Engine::CircleCollider>();
    pegCollider->SetRadius(0.2f);

    // Moves the peg onto the arrow and away again. The frames after each move let physics notice
    // first the contact and then its end, and it is the end that triggers the return.
    auto touchAndPart = [&] {
        peg->transform().SetPosition({1, 2, 0});
        GameTest::RunFrames(*world, 3);
        peg->transform().SetPosition({5, 2, 0});
        GameTest::RunFrames(*world, 3);
    };
    arrow->transform().SetRotation(50);  // knocked before it has recorded anything
    touchAndPart();
    EXPECT_FLOAT_EQ(arrow->transform().rotation(), 50) << "nothing recorded yet: left alone";

    arrow->transform().SetRotation(30);
    // With the six frames already spent in touchAndPart this reaches about 1.1 s, just past the
    // recording. The rotation has to be back at 30 before then, as that is the pose to be
    // remembered.
    GameTest::RunFrames(*world, 60);  // records at 1 s
    arrow->transform().SetRotation(75);
    arrow->transform().SetPosition({1.1f, 2, 0});
    touchAndPart();
    EXPECT_FLOAT_EQ(arrow->transform().rotation(), 30);
    // Exact equality is intended: the recorded position is put back, not approached.
    EXPECT_EQ(arrow->transform().position(), (Engine::Vec3{1, 2, 0}));
}

TEST(BackgroundMovingController, RushesThenSlowsToItsSlowSpeedInFiveSteps) {
    struct Case {
        float fast, slow;
    };
    // The uneven pairs matter: 2.7 to 0.3 and 1.1 to 0.2 have step sizes that floats cannot hold
    // exactly, so rounding could add or drop a step. From 10 to 5 the steps average 1.
    for (const Case c : {Case{10, 5}, Case{3, 1}, Case{2.7f, 0.3f}, Case{1.1f, 0.2f}}) {
        Engine::World world;
        auto* backdrop = world.CreateObject("backdrop")->AddComponent<BackgroundMovingController>();
        backdrop->speedFast = c.fast;
        backdrop->speedSlow = c.slow;
        std::vector<float> speeds;
        double lastChange = 0;
        // No tested speed is negative, so the first frame registers as a change and the fast speed
        // heads the list.
        float last = -1;
        for (int i = 0; i < 60 * 4; ++i) {
            world.Frame(kFrame);
            if (backdrop->speed != last) {
                speeds.push_back(backdrop->speed);
                last = backdrop->speed;
                lastChange = world.time().time;
            }
        }
        // Six values are the starting speed plus five steps.
        ASSERT_EQ(speeds.size(), 6u) << c.fast << " -> " << c.slow;
        EXPECT_FLOAT_EQ(speeds.front(), c.fast);
        EXPECT_FLOAT_EQ(speeds.back(), c.slow) << "reaches the slow speed, not a step short";
        // The first step falls at 2 s and four more follow 0.1 s apart, so the last comes at about
        // 2.4 s. The four seconds simulated leave room to notice a step too many.
        EXPECT_NEAR(lastChange, 2.0 + 4 * 0.1 + kFrame, 2 * kFrame);
        EXPECT_FALSE(backdrop->IsInvoking("SlowDown")) << "the repetition ends";
    }
    Engine::World world;
    auto* still = world.CreateObject("still")->AddComponent<BackgroundMovingController>();
    still->speedFast = 9;
    still->speedSlow = 4;
    still->slowdownTime = 0;
    world.Frame(kFrame);
    EXPECT_FLOAT_EQ(still->speed, 4) << "no slow-down time: slow speed at once";
}

TEST(BackgroundMovingController, LayersScrollBySpeedOverTheirScaleAndParallax) {
    Engine::World world;
    auto layer = [&](const char* name, float yScale) {
        GameObject* o = world.CreateObject(name);
        o->transform().SetLocalScale({1, yScale, 1});
        o->AddComponent<Engine::MeshRenderer>();
        return o;
    };
    GameObject* far = layer("far", 2);
    GameObject* near = layer("near", 1);
    GameObject* broken = layer("broken", 1);
    // Left unrealized until speeds and layers are set, so the controller starts with the complete
    // configuration.
    GameObject* o = world.CreateUnrealized("backdrop", nullptr, true);
    auto* backdrop = o->AddComponent<BackgroundMovingController>();
    backdrop->speedSlow = 4;
    // Skips the fast phase, which gives a constant speed of 4 and makes the expected offsets
    // simple products.
    backdrop->slowdownTime = 0;
    backdrop->backgroundLayers = {{"far", far, 2}, {"near", near, 1}, {"broken", broken, 0}};
    world.Realize(o);
    // Capturing starts before the frames run. One error after 60 frames means that the bad layer
    // is reported once and not on each frame.
    Engine::LogCapture log;
    GameTest::RunFrames(world, 60);
    auto offset = [](GameObject* g) {
        return g->GetComponent<Engine::MeshRenderer>()->material().mainTextureOffset.y;
    };
    EXPECT_NEAR(offset(near), 4.0f, 1e-3);
    EXPECT_NEAR(offset(far), 1.0f, 1e-3) << "4 / y scale 2 / parallax 2";
    EXPECT_EQ(offset(broken), 0) << "a zero parallax stands still instead of scrolling forever";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("broken"));

    // A stopped world clock must hold the layers still, so the near offset stays at its earlier 4
    // after 30 more frames.
    world.time().timeScale = 0;  // the game is paused
    GameTest::RunFrames(world, 30);
    EXPECT_NEAR(offset(near), 4.0f, 1e-3);
}
