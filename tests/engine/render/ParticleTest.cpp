/*
 * Checks the particle system by stepping a real World at 60 frames a second and reading back
 * particle counts, positions, sizes and colours; nothing is drawn. A test fills in
 * ParticleSettings, builds the object inactive, activates it so that playing starts with those
 * settings, and then advances time with Run. The last test leaves the world out and evaluates life
 * curves alone.
 */
#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class Particles : public ::testing::Test {
protected:
    // Built inactive so the settings are in place before it plays on activation.
    ParticleSystem* Make(const ParticleSettings& settings) {
        GameObject* o = world.CreateObject("fx", nullptr, false);
        auto* ps = o->AddComponent<ParticleSystem>();
        ps->settings() = settings;
        o->SetActive(true);
        return ps;
    }
    void Run(float seconds) {
        // Rounds to the nearest whole frame: 0.5 s gives 30. Truncating alone could lose a frame
        // when the division comes out just under a whole number.
        const int frames = int(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i)
            world.Frame(kFrame);
    }
    // A 100 s lifetime outlives the runs here, so the live count equals the number emitted, and a
    // pool of 1000 is large enough not to interfere.
    static ParticleSettings LongLived(float rate, float duration, bool looping) {
        ParticleSettings s;
        s.rateOverTime = rate;
        s.duration = duration;
        s.looping = looping;
        s.startLifetime = 100;
        s.maxParticles = 1000;
        return s;
    }
    World world;
};

}  // namespace

TEST_F(Particles, RateOverTheDurationOnceOrLooping) {
    struct Case {
        const char* what;
        ParticleSettings settings;
        float seconds;
        int expected;
    };
    ParticleSettings delayed = LongLived(10, 1, false);
    // Of a 1 s run the first half is silent, leaving 0.5 s at 10 a second: 5 particles.
    delayed.startDelay = 0.5f;
    ParticleSettings capped = LongLived(100, 5, true);
    capped.maxParticles = 30;
    const Case cases[] = {
        {"half the duration", LongLived(10, 1, false), 0.5f, 5},
        {"once: stops at the end", LongLived(10, 1, false), 3, 10},
        {"looping goes on", LongLived(10, 1, true), 3, 30},
        {"start delay", delayed, 1, 5},
        {"pool cap", capped, 2, 30},
    };
    for (const Case& c : cases) {
        ParticleSystem* ps = Make(c.settings);
        Run(c.seconds);
        EXPECT_EQ(ps->particleCount(), c.expected) << c.what;
    }
}

TEST_F(Particles, BurstsFireEachCycleAndTheSystemEndsWhenItsParticlesDie) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.duration = 1;
    s.looping = true;
    s.startLifetime = 0.75f;
    s.bursts = {{0, 5}, {0.5f, 3}};
    ParticleSystem* ps = Make(s);
    EXPECT_EQ(ps->particleCount(), 5) << "the time-0 burst goes out on activation";
    Run(0.6f);
    EXPECT_EQ(ps->particleCount(), 8);
    Run(0.2f);  // 0.8 s: the first burst has died
    EXPECT_EQ(ps->particleCount(), 3);
    Run(0.3f);  // 1.1 s: the next cycle burst again
    // The second burst, born at 0.5 s, is only 0.6 s old and still counts: 3 + 5.
    EXPECT_EQ(ps->particleCount(), 8);

    ps->Stop();
    EXPECT_TRUE(ps->isPlaying()) << "stopped emitting, particles still out";
    // The youngest particles were born at 1 s and die at 1.75 s, before this run ends at 2.1 s. A
    // system still looping would have burst again at 1.5 s and 2 s, so a count of zero shows that
    // Stop ended emission.
    Run(1);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(Particles, EachActivationPlaysAfresh) {
    ParticleSettings s = LongLived(0, 2, false);
    s.bursts = {{0, 4}};
    ParticleSystem* ps = Make(s);
    ps->gameObject().SetActive(false);
    Run(0.5f);
    EXPECT_EQ(ps->particleCount(), 4) << "an inactive system does not simulate";
    ps->gameObject().SetActive(true);
    EXPECT_EQ(ps->particleCount(), 4) << "old particles cleared, burst fired again";
    EXPECT_TRUE(ps->isEmitting());
    EXPECT_FLOAT_EQ(ps->duration(), 2);

    s.playOnAwake = false;
    ParticleSystem* idle = Make(s);
    Run(0.5f);
    EXPECT_FALSE(idle->isPlaying());
    // Play fires the time-0 burst at once, with no frame in between.
    idle->Play();
    EXPECT_EQ(idle->particleCount(), 4);
}

TEST_F(Particles, MotionSizeAndColourFollowLifeInScaledTime) {
    ParticleSettings s;
    s.rateOverTime = 0;
    s.bursts = {{0, 1}};
    s.angle = 0;
    s.startSpeed = 2;
    s.startLifetime = 1;
    s.startSize = 0.5f;
    s.sizeOverLifetime = LifeCurve::Linear(1, 3);
    s.startColor = {1, 0.5f, 1, 1};
    s.colorOverLifetime = LifeGradient::Linear({1, 1, 1, 1}, {0, 1, 1, 0});
    s.space = SimulationSpace::World;
    GameObject* o = world.CreateObject("fx", nullptr, false);
    o->transform().SetPosition({1, 1, 0});
    o->transform().SetRotation(-90);  // up axis now points along +x
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->settings() = s;
    o->SetActive(true);

    // 60 frames at half speed make 0.5 s, half the 1 s lifetime. Expected: x = 1 + 2 * 0.5 = 2,
    // size 0.5 * 2 = 1, red 1 * 0.5, green 0.5 * 1.
    world.time().timeScale = 0.5f;
    Run(1);  // half a second of game time
    ASSERT_EQ(ps->particleCount(), 1);
    const Particle& p = ps->particles()[0];
    EXPECT_NEAR(ps->WorldPosition(p).x, 2, 0.02f);
    EXPECT_NEAR(ps->WorldPosition(p).y, 1, 0.02f);
    EXPECT_NEAR(ps->CurrentSize(p), 0.5f * 2, 0.02f);
    const Color c = ps->CurrentColor(p);
    EXPECT_NEAR(c.r, 0.5f, 0.02f);
    EXPECT_NEAR(c.g, 0.5f, 0.02f);
    EXPECT_NEAR(c.a, 0.5f, 0.02f);

    world.time().timeScale = 0;
    // Five real seconds would outlive the 1 s lifetime if pausing did not stop the clock.
    Run(5);
    EXPECT_EQ(ps->particleCount(), 1) << "frozen while the game is paused";
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 2, 0.02f);

    // World space: moving the emitter leaves its particles where they are.
    o->transform().SetPosition({-3, 0, 0});
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 2, 0.02f);
}

TEST_F(Particles, LocalParticlesMoveWithTheEmitterAndThePoolNeverMoves) {
    ParticleSettings s;
    // 200 a second living 0.1 s keeps about 20 alive, between the bounds checked at the end.
    s.rateOverTime = 200;
    s.startLifetime = 0.1f;
    s.maxParticles = 64;
    s.startSpeed = 0;
    ParticleSystem* ps = Make(s);
    Run(0.05f);
    const Particle* pool = ps->particles().data();
    ps->transform().SetPosition({4, 0, 0});
    EXPECT_NEAR(ps->WorldPosition(ps->particles()[0]).x, 4, 1e-4f);
    Run(3);  // thousands born and dead
    EXPECT_EQ(ps->particles().data(), pool);
    EXPECT_LE(ps->particleCount(), 64);
    EXPECT_GT(ps->particleCount(), 10);
}

TEST(LifeCurves, PiecewiseLinearClampedAtTheEnds) {
    // The trailing 3 is the number of keys in use. Halfway from 0 to 2 gives 1 at t = 0.25, and
    // halfway from 2 to 1 gives 1.5 at t = 0.75.
    LifeCurve c{{{{0, 0}, {0.5f, 2}, {1, 1}}}, 3};
    EXPECT_FLOAT_EQ(c.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(c.Evaluate(0.25f), 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.75f), 1.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(2), 1);
    EXPECT_FLOAT_EQ(LifeCurve{}.Evaluate(0.3f), 1) << "no keys: no change";
    EXPECT_EQ(LifeGradient{}.Evaluate(0.3f), Color{});
}
