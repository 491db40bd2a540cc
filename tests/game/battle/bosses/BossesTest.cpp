/*
 * Builds bosses by hand in a small battle, hits them for chosen amounts and checks what the
 * following frames change. Components and fields are set before the first frame, where the bosses
 * set themselves up; after that a hit takes effect over the next few frames, so the checks follow
 * a Frame or Seconds call. Most bosses have 100 health, which makes a hit's points equal to
 * percent. The tests cover the entrance, the phase changes by health and the handover from one
 * body part to the next.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonPlayer.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Display.h"
#include "engine/render/SpriteRenderer.h"
#include "game/battle/bosses/BossBagon.h"
#include "game/battle/bosses/BossBase.h"
#include "game/battle/bosses/BossBee.h"
#include "game/battle/bosses/BossFixture.h"
#include "game/battle/bosses/BossGod.h"
#include "game/battle/bosses/BossHydra.h"
#include "game/battle/bosses/skills/BossGodBullet.h"
#include "game/battle/effects/ManagerEffect.h"
#include "game/battle/enemies/HealthBar.h"
#include "game/screens/common/UIWarning.h"

using namespace App;
using BossTest::BossFixture;
using Engine::GameObject;
using Engine::Vec3;

namespace {

// The health bars on screen and the enemies they show.
std::vector<HealthBar*> Bars(Engine::World& world) {
    // Bars are looked for among the root objects. One already asked to be destroyed can still be
    // in the world, so it is left out and a dead boss's bar does not count.
    std::vector<HealthBar*> bars;
    for (GameObject* root : world.Roots()) {
        if (auto* bar = root->GetComponent<HealthBar>(); bar && !root->IsDestroyRequested())
            bars.push_back(bar);
    }
    return bars;
}

}  // namespace

// The times add up from the first frame: at about 2.9 s the boss is still hidden, at 3.05 s it is
// in with its bar, and at 3.55 s the warning has closed. The margins around 3 s and 3.5 s leave
// room for a few frames of rounding.
TEST_F(BossFixture, TheEntranceWarnsHidesTheBossThenBringsItInWithItsBarThreeSecondsLater) {
    struct Case {
        Engine::Rect safeArea;
        float barY;
    };
    // A safe area 90 pixels shorter puts the bar 0.6 units lower, from 9.1 to 8.5.
    const Case cases[] = {{{0, 0, 1080, 1920}, 9.1f}, {{0, 0, 1080, 1830}, 8.5f}};
    ManagerEffect* effect = ManagerEffect::Instance();
    ASSERT_NE(effect, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.barY);
        Engine::Screen::SetSafeArea(c.safeArea);
        auto* boss = Enemy({0, 5, 0}, 500, "Boss");
        boss->gameObject().AddComponent<BossBase>();
        Frame();
        EXPECT_FALSE(boss->gameObject().activeSelf());
        EXPECT_FALSE(world->AnyActiveWithTag("Boss")) << "hidden, it holds no wave open";
        EXPECT_TRUE(UIBase<UIWarning>::IsActived());
        // The flag reads the other way round from its name: false while a warning is up, true once
        // another may open.
        EXPECT_FALSE(effect->isWarning);
        EXPECT_TRUE(Bars(*world).empty());
        Seconds(2.9);
        EXPECT_FALSE(boss->gameObject().activeSelf());
        Seconds(0.15);
        EXPECT_TRUE(boss->gameObject().activeSelf());
        const auto bars = Bars(*world);
        ASSERT_EQ(bars.size(), 1u);
        EXPECT_EQ(bars[0]->transform().position(), Vec3(-3.8f, c.barY, 0));
        EXPECT_EQ(bars[0]->_enemiesBase.Get(), boss);
        Seconds(0.5);
        EXPECT_FALSE(UIBase<UIWarning>::IsActived()) << "gone 3.5 s after it opened";
        EXPECT_TRUE(effect->isWarning) << "and the next warning may show";
        // 1000 against 500 health kills the boss, so the second case starts with no boss or bar
        // from the first.
        boss->GotHit(1000);
        Frame(2);
        EXPECT_TRUE(Bars(*world).empty()) << "the bar goes with its boss";
    }
    // The safe area is static state and outlives this test's world, so the full screen is put back
    // for the tests that follow.
    Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
}

// Phase I dives, phase II shows two guns, phase III four faster guns and a faster zigzag, the
// increases made once however long it stays there.
TEST_F(BossFixture, TheBeeBossGoesThroughItsPhasesAndSpeedsUpOnlyOnce) {
    auto* bee = Enemy<BossBee>({0, 4, 0}, 100, "Boss");
    GameObject& o = bee->gameObject();
    auto* dive = o.AddComponent<BossBeeDropDown>();
    dive->_cooldown = 100;
    auto* gun = o.AddComponent<BossBeeGun>();
    gun->_cooldown = 100;
    gun->_bulletSpeed = 4;
    // The guns start inactive, so those counted as shown are the ones a phase switched on.
    for (int i = 0; i < 4; ++i)
        gun->gunBees.emplace_back(world->CreateObject("Gun", &o, false));
    auto* zigzag = o.AddComponent<EnemiesGoZicZac>();
    zigzag->_speed = 2;
    bee->enemiesDropdown = dive;
    bee->bossBeeGun = gun;
    bee->enemiesGoZicZac = zigzag;
    bee->_percentPhaseII = 70;
    bee->_percentPhaseIII = 35;
    bee->_countGunPhaseII = 2;
    bee->_countGunPhaseIII = 4;
    bee->_increseSpeedBossPhaseIII = 1.5f;
    auto shown = [&] {
        int n = 0;
        for (const auto& g : gun->gunBees)
            n += g->activeSelf() ? 1 : 0;
        return n;
    };
    Frame(2);
    EXPECT_TRUE(dive->Enabled());
    EXPECT_FALSE(gun->Enabled());
    EXPECT_EQ(shown(), 0);

    // 100 - 40 leaves 60, below the 70 of phase II and above the 35 of phase III.
    bee->GotHit(40);  // 60 %
    Frame(3);
    EXPECT_FALSE(dive->Enabled());
    EXPECT_TRUE(gun->Enabled());
    EXPECT_EQ(gun->CountGun(), 2);
    EXPECT_EQ(shown(), 2);
    EXPECT_TRUE(gun->gunBees[1]->activeSelf());
    EXPECT_FALSE(gun->gunBees[2]->activeSelf()) << "the first two";
    EXPECT_FLOAT_EQ(gun->_bulletSpeed, 4);

    // The first hit enters phase III and the second stays in it, with 30 frames each time for a
    // repeated increase to show. The bullet speed goes from 4 to 6, which is times 1.5, and the
    // zigzag from 2 to 3.5, which is plus 1.5; applied twice they would be 9 and 5.
    for (int hit : {30, 20}) {  // 30 %, then 10 %
        bee->GotHit(hit);
        Frame(30);
        EXPECT_EQ(shown(), 4);
        EXPECT_FLOAT_EQ(gun->_bulletSpeed, 6);
        EXPECT_FLOAT_EQ(zigzag->_speed, 3.5f);
    }
    EXPECT_TRUE(bee->_isChangePhaseII);
    EXPECT_TRUE(bee->_isChangePhaseIII);
}

// Only the volley above 70 %, the hatching down to 50 %, the homing shots below; one hit past
// both thresholds skips the hatching for good.
TEST_F(BossFixture, TheHatchingBossSwitchesSkillsByHealthAndOneBigHitSkipsAPhase) {
    struct Case {
        std::vector<int> hits;
        const char* on;
        bool hatched;
    };
    // Health left after the hits: 100 and 70 keep the volley, as 70 itself is not below the
    // threshold; 65 hatches; 65 then 45 ends on the homing shots after hatching; 80 then 40 jumps
    // over the range between 50 and 70, so hatching must not appear even for a frame.
    const Case cases[] = {
        {{}, "volley", false},      {{30}, "volley", false},     {{35}, "hatch", true},
        {{35, 20}, "homing", true}, {{20, 40}, "homing", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.on + std::string(c.hatched ? " hatched" : ""));
        auto* bagon = Enemy<BossBagon>({0, 4, 0}, 100, "Boss");
        GameObject& o = bagon->gameObject();
        auto* volley = o.AddComponent<EnemiesManyBullet>();
        auto* hatch = o.AddComponent<BossBagonSpawn>();
        auto* homing = o.AddComponent<EnemiesBulletFollowPlayer>();
        for (SkillBase* skill : std::initializer_list<SkillBase*>{volley, hatch, homing})
            skill->_cooldown = 100;
        // The volley alone is left on before the first frame, which is the state the boss starts
        // its first phase from.
        hatch->SetEnabled(false);
        homing->SetEnabled(false);
        bagon->_enemiesManyBullet = volley;
        bagon->_bossBagonSpawn = hatch;
        bagon->_enemiesBulletFollowPlayer = homing;
        Frame();
        bool everHatching = false;
        for (int hit : c.hits) {
            bagon->GotHit(hit);
            // Looking after each frame, not just at the end, catches a hatching that is switched
            // on and off again between two hits.
            for (int f = 0; f < 3; ++f) {
                Frame();
                everHatching = everHatching || hatch->Enabled();
            }
        }
        const std::string on = volley->Enabled() ? "volley" : hatch->Enabled() ? "hatch" : "";
        EXPECT_EQ(homing->Enabled() ? "homing" : on, c.on);
        // The flags add up as 0 or 1 each, so a sum of 1 rules out two skills running together,
        // which the name picked above would hide.
        EXPECT_EQ(volley->Enabled() + hatch->Enabled() + homing->Enabled(), 1) << "only one";
        EXPECT_EQ(everHatching, c.hatched);
        EXPECT_EQ(bagon->_isChangePhaseII, c.hatched);
        // The boss is removed before the next case builds its own under the same tag; the frame
        // lets the request take effect.
        world->Destroy(&o);
        Frame();
    }
}

// A hit of 70 leaves exactly 30 and changes nothing; one more point leaves 29, and the bullet
// prefab, the skin and both playback speeds change together.
TEST_F(BossFixture, TheGodBossTurnsGreenOnceBelowThirtyPercent) {
    auto* god = Enemy<BossGod>({0, 4, 0}, 100, "Boss");
    GameObject& o = god->gameObject();
    GameObject* body = world->CreateObject("Body", &o);
    body->AddComponent<Engine::SpriteRenderer>();
    world->CreateObject("Halo", body)->AddComponent<Engine::SpriteRenderer>();
    auto* skeleton = o.AddComponent<Engine::SkeletonPlayer>();
    skeleton->SetData(Engine::SkeletonData::Load("Animations/BossGod"));
    auto* animator = o.AddComponent<Engine::Animator>();
    animator->SetController(Engine::AnimatorController::Load("Animations/Boss"));
    auto* burst = o.AddComponent<BossGodBullet>();
    burst->_cooldown = 100;
    god->_bulletPurple = Engine::TemplateRef("Prefabs/Enemies/BossGod/BulletPurple");
    god->_bulletGreen = Engine::TemplateRef("Prefabs/Enemies/BossGod/BulletGreen");
    Frame();
    EXPECT_EQ(burst->_bullet.path(), god->_bulletPurple.path());
    god->GotHit(70);  // 30 %: not yet
    Frame();
    EXPECT_FALSE(god->_changed);
    EXPECT_EQ(skeleton->skinName(), "default");
    god->GotHit(1);
    Frame();
    EXPECT_TRUE(god->_changed);
    EXPECT_EQ(burst->_bullet.path(), god->_bulletGreen.path());
    EXPECT_EQ(skeleton->skinName(), "green");
    EXPECT_FLOAT_EQ(skeleton->timeScale(), 2);
    EXPECT_FLOAT_EQ(animator->speed(), 2);
    // Health is still 29 here, so a change made again on a later frame would set the scale back to
    // 2.
    skeleton->SetTimeScale(1);
    Frame(5);
    EXPECT_FLOAT_EQ(skeleton->timeScale(), 1) << "the change is made once";
}

// A head with three parts behind it: the parts follow in a chain one unit apart and cannot be
// hit; when the head dies the next part takes over with its own health bar, waits 2 s, then
// moves on 1.2 times as fast in the same direction.
TEST_F(BossFixture, TheHydraHandsOverToTheNextPartWhenItsHeadDies) {
    // A fixed seed makes random draws repeat, so the head's path is the same on every run.
    Engine::Random::Seed(5);
    auto* head = Enemy<BossHydra>({0, 2, 0}, 100, "Boss");
    head->gameObject().AddComponent<Engine::Rigidbody2D>();
    head->_speed = 2;
    head->_bodyBossHydra.assign(3, Engine::TemplateRef("Prefabs/Enemies/BossHydra/Body"));
    Frame();
    ASSERT_TRUE(head->_isHead);
    std::vector<BossHydra*> parts;
    // The parts exist after the first frame and are linked front to back through their
    // rigidbodies. The walk ends at the last part, whose link is empty; a link without a BossHydra
    // stops the test before it is followed.
    for (Engine::Rigidbody2D* next = head->_nextPartRigidbody2D.Get(); next;) {
        auto* part = next->GetComponent<BossHydra>();
        ASSERT_NE(part, nullptr);
        parts.push_back(part);
        next = part->_nextPartRigidbody2D.Get();
    }
    ASSERT_EQ(parts.size(), 3u);
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_FALSE(parts[i]->_isHead);
        EXPECT_TRUE(parts[i]->gameObject().CompareTag("Boss"));
        // Sorting orders run 90, 89, 88 from the part behind the head to the tail.
        EXPECT_EQ(parts[i]->GetComponent<Engine::SpriteRenderer>()->sortingOrder(),
                  90 - static_cast<int>(i));
    }
    ASSERT_EQ(Bars(*world).size(), 1u);
    Seconds(1.5);
    BossHydra* before = head;
    for (BossHydra* part : parts) {
        // One unit, give or take the step by which a pulled part lags behind.
        EXPECT_NEAR(Vec3::Distance(before->transform().position(), part->transform().position()), 1,
                    0.1f);
        before = part;
    }
    const float partHealth = parts[1]->_health;
    parts[1]->GotHit(1000);
    Frame();
    EXPECT_FLOAT_EQ(parts[1]->_health, partHealth) << "only the head takes hits";

    // Copied before the kill, because the head must not be read once it is gone.
    const Vec3 direction = head->_direction;
    head->GotHit(1000);
    Frame(3);
    BossHydra* next = parts[0];
    EXPECT_TRUE(next->_isHead);
    // A true `_moving` means the part is held, not that it travels; it turns false when the 2 s
    // wait is over and the part sets off.
    EXPECT_TRUE(next->_moving) << "waiting";
    // 2 * 1.2 = 2.4.
    EXPECT_FLOAT_EQ(next->_speed, 2.4f);
    EXPECT_EQ(next->_direction, direction);
    const auto bars = Bars(*world);
    ASSERT_EQ(bars.size(), 1u) << "the old head's bar went with it";
    EXPECT_EQ(bars[0]->_enemiesBase.Get(), next);
    auto* animator = next->GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->Enabled());
    EXPECT_EQ(animator->CurrentStateName(), "Head");

    const Vec3 at = next->transform().position();
    // With the three frames above this is about 1.85 s into the wait, so the part has not stirred;
    // 0.3 s more takes it past 2 s.
    Seconds(1.8);
    EXPECT_LT(Vec3::Distance(next->transform().position(), at), 1e-3f);
    Seconds(0.3);
    EXPECT_FALSE(next->_moving);
    const Vec3 from = next->transform().position();
    Seconds(0.5);
    // Distance is speed times time along the kept direction: for a direction of length 1, 2.4 *
    // 0.5 = 1.2 units.
    EXPECT_NEAR(Vec3::Distance(next->transform().position(), from),
                direction.Length() * 2.4f * 0.5f, 0.1f);
    // Four objects carried the tag at first, the head and its three parts; the dead head no longer
    // counts.
    EXPECT_EQ(CountTagged("Boss"), 3);
}
