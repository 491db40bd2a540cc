/*
 * Checks that the first live Singleton instance wins: a newcomer loses its whole object, and the
 * place is free again once the first is destroyed. Solo counts its own start and cleanup steps to
 * show which instance ran them.
 */
#include <gtest/gtest.h>

#include "game/GameTestSupport.h"
#include "game/core/Singleton.h"

using namespace App;

namespace {

struct Counter : Engine::Component {};

struct Solo : Singleton<Solo> {
    static inline int ownSteps = 0;
    static inline int cleanups = 0;
    void Awake() override {
        if (!SingletonAwake()) return;
        ++ownSteps;
    }
    void OnDestroy() override {
        // Asked before SingletonDestroy, which gives up the registration; afterwards the live
        // instance could not be told from a rejected one.
        if (IsInstance()) ++cleanups;
        SingletonDestroy();
    }
};

}  // namespace

TEST(Singleton, SecondInstanceDestroysItsWholeObjectAndSkipsItsOwnSteps) {
    // The counters are static and outlive the world, so they start from zero here.
    Solo::ownSteps = Solo::cleanups = 0;
    Engine::World world;
    Solo* first = world.CreateObject("first")->AddComponent<Solo>();
    Engine::GameObject* second = world.CreateObject("second");
    second->AddComponent<Counter>();
    Engine::Handle<Engine::GameObject> secondHandle(second);
    second->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), first);
    world.Frame(GameTest::kFrame);
    EXPECT_FALSE(secondHandle) << "the newcomer's object is gone with all its components";
    EXPECT_EQ(Solo::ownSteps, 1);
    EXPECT_EQ(Solo::cleanups, 0) << "the newcomer's destruction does not clean up the live one";
    EXPECT_EQ(Solo::Instance(), first);

    world.Destroy(&first->gameObject());
    world.Frame(GameTest::kFrame);
    EXPECT_EQ(Solo::Instance(), nullptr);
    EXPECT_EQ(Solo::cleanups, 1);

    Solo* third = world.CreateObject("third")->AddComponent<Solo>();
    EXPECT_EQ(Solo::Instance(), third) << "a new instance may register once the old one is gone";
}
