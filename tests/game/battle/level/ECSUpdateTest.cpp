/*
 * Checks the dispatcher that calls EUpdate on registered objects once per entry and frame, in
 * registration order. Tickers register and unregister through OnEnable and OnDisable, and write
 * their id to a shared journal when ticked, so a frame's journal is the exact order of calls.
 * Changes made outside the walk apply at once; those made from inside an EUpdate wait until the
 * next frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/GameTestSupport.h"
#include "game/battle/level/ECSUpdate.h"

using namespace App;
using GameTest::Journal;

namespace {

// Registers when enabled and unregisters when disabled, as every ticked battle object does.
struct Ticker : Engine::Component, IUpdate {
    Journal* journal = nullptr;
    std::string id;
    std::function<void()> onTick;
    // Set to false to leave an entry behind when the object is destroyed.
    bool unregisters = true;
    void OnEnable() override {
        if (auto* ecs = ECSUpdate::Instance()) ecs->Add(this);
    }
    void OnDisable() override {
        if (!unregisters) return;
        if (auto* ecs = ECSUpdate::Instance()) ecs->Remove(this);
    }
    void EUpdate() override {
        // Written before onTick, so a tick that throws still appears in the journal.
        journal->Add(id);
        if (onTick) onTick();
    }
};

struct EcsFixture : ::testing::Test {
    // Declared before the world and so destroyed after it, because tickers in the world keep a
    // pointer to it.
    Journal journal;
    Engine::World world;
    ECSUpdate* ecs = world.CreateObject("ecs")->AddComponent<ECSUpdate>();

    Ticker* MakeTicker(const std::string& id) {
        // Unrealized until its fields are set, since enabling registers the ticker and a tick
        // needs the journal pointer.
        Engine::GameObject* o = world.CreateUnrealized(id, nullptr, true);
        auto* t = o->AddComponent<Ticker>();
        t->journal = &journal;
        t->id = id;
        world.Realize(o);
        return t;
    }
    std::vector<std::string> Frame() {
        journal.lines.clear();
        world.Frame(GameTest::kFrame);
        return journal.lines;
    }
};

using Lines = std::vector<std::string>;

}  // namespace

TEST_F(EcsFixture, TicksInRegistrationOrderAndTwiceWhenRegisteredTwice) {
    Ticker* a = MakeTicker("a");
    MakeTicker("b");
    // A second entry for a, which is already registered by being enabled; the dispatcher does not
    // filter duplicates.
    ecs->Add(a);
    EXPECT_EQ(Frame(), (Lines{"a", "b", "a"}));
    // Takes the entry ahead of b, leaving b, a; removing the last one instead would leave a, b.
    ecs->Remove(a);  // outside the walk: at once, first occurrence only
    EXPECT_EQ(Frame(), (Lines{"b", "a"}));
    ecs->Remove(a);
    ecs->Remove(a);  // absent: no effect
    EXPECT_EQ(Frame(), (Lines{"b"}));
}

TEST_F(EcsFixture, RemovalDuringTheWalkTakesEffectNextFrame) {
    Ticker* a = MakeTicker("a");
    Ticker* b = MakeTicker("b");
    Ticker* c = MakeTicker("c");
    // a switches itself and c off during the walk: c is still ticked in this walk.
    a->onTick = [&] {
        a->gameObject().SetActive(false);
        c->SetEnabled(false);
    };
    EXPECT_EQ(Frame(), (Lines{"a", "b", "c"}));
    EXPECT_EQ(Frame(), (Lines{"b"}));
    EXPECT_EQ(Frame(), (Lines{"b"})) << "never ticked again";
    (void)b;
}

TEST_F(EcsFixture, RegistrationDuringTheWalkIsFirstTickedNextFrame) {
    Ticker* a = MakeTicker("a");
    Ticker* born = nullptr;
    a->onTick = [&] {
        // The guard matters because a ticks in both frames and would otherwise make a new ticker
        // each time.
        if (!born) born = MakeTicker("born");  // enabled inside a's EUpdate
    };
    EXPECT_EQ(Frame(), (Lines{"a"}));
    EXPECT_EQ(Frame(), (Lines{"a", "born"}));
}

TEST_F(EcsFixture, AddThenRemoveInOneWalkLeavesNothingBehind) {
    Ticker* a = MakeTicker("a");
    Ticker* other = MakeTicker("other");
    // Takes other out of the list first, so what happens in the walk is an add and a remove with
    // no older entry to hide a mistake.
    other->SetEnabled(false);
    a->onTick = [&] {
        ecs->Add(other);
        ecs->Remove(other);
    };
    EXPECT_EQ(Frame(), (Lines{"a"}));
    EXPECT_EQ(Frame(), (Lines{"a"}));
    EXPECT_EQ(ecs->Count(), 1u);
}

TEST_F(EcsFixture, DestroyedRegistrantsAreSkippedAndTheWalkSurvivesErrors) {
    Ticker* a = MakeTicker("a");
    Ticker* b = MakeTicker("b");
    MakeTicker("c");
    a->onTick = [] { throw std::runtime_error("bad tick"); };
    // With nobody calling Remove, the dispatcher itself has to notice in the second frame that the
    // object is gone.
    b->unregisters = false;  // a registrant that forgets to unregister
    world.Destroy(&b->gameObject());
    EXPECT_EQ(Frame(), (Lines{"a", "b", "c"})) << "destruction happens at the end of the frame";
    EXPECT_EQ(Frame(), (Lines{"a", "c"}));
    EXPECT_TRUE(ecs->IsSafe()) << "a failing EUpdate does not leave the dispatcher mid-walk";
}

TEST_F(EcsFixture, ManyLeavingFromAnywhereLeaveTheOthersInTheirOrder) {
    std::vector<Ticker*> t;
    for (const char* id : {"t0", "t1", "t2", "t3", "t4", "t5", "t6", "t7", "t8", "t9"})
        t.push_back(MakeTicker(id));
    t[3]->SetEnabled(false);  // outside the walk
    t[7]->SetEnabled(false);
    // Runs in the first frame only, because it switches t5 itself off. It removes one entry
    // before, one at and one after the current position.
    t[5]->onTick = [&] {
        t[1]->SetEnabled(false);  // already ticked in this walk
        t[5]->SetEnabled(false);
        t[9]->SetEnabled(false);  // still ticked in this walk
    };
    EXPECT_EQ(Frame(), (Lines{"t0", "t1", "t2", "t4", "t5", "t6", "t8", "t9"}));
    t[3]->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"t0", "t2", "t4", "t6", "t8", "t3"})) << "back at the end";
    t[4]->SetEnabled(false);
    EXPECT_EQ(Frame(), (Lines{"t0", "t2", "t6", "t8", "t3"}));
    EXPECT_EQ(ecs->Count(), 5u);
}

TEST_F(EcsFixture, ARegistrantOfAGoneDispatcherStartsAfreshWithTheNextOne) {
    Ticker* a = MakeTicker("a");
    world.Destroy(&ecs->gameObject());
    Frame();
    ecs = world.CreateObject("ecs2")->AddComponent<ECSUpdate>();
    Ticker* b = MakeTicker("b");
    // a was registered with the old dispatcher and b now holds the first place in the new one, so
    // a's removal must not take b's entry.
    a->SetEnabled(false);  // not registered with this dispatcher: nothing to remove
    a->SetEnabled(true);
    EXPECT_EQ(Frame(), (Lines{"b", "a"}));
    a->SetEnabled(false);
    EXPECT_EQ(Frame(), (Lines{"b"})) << "a leaves, b stays";
    (void)b;
}
