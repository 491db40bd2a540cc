/*
 * Pins the contract of the event bus: who is called, in what order, and what happens when
 * listeners are added, removed, destroyed or throw. Listeners write "id.method" lines into a
 * shared Journal, and the tests compare the whole list, so a missing, extra or misplaced call
 * shows up at once. ListenerHandle is tested on the same bus as the owner of its registrations.
 * The last tests cover the trace line written for a dispatch and the names of the event values.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "game/GameTestSupport.h"
#include "game/core/ListenerHandle.h"
#include "game/core/ManagerEvents.h"

using namespace App;
using GameTest::Journal;

namespace {

// A listener component with two methods, so removal by "target and method" can be told apart
// from removal by target alone.
struct Listener : Engine::Component {
    // Borrowed from the fixture and null until MakeListener sets it; A and B dereference it
    // unchecked, so create listeners through that method.
    Journal* journal = nullptr;
    std::string id;
    void A() { journal->Add(id + ".A"); }
    void B() { journal->Add(id + ".B"); }
};

struct EventsFixture : ::testing::Test {
    // The order of these members matters: events is built from world, so world must come before
    // it, and members are destroyed in reverse, so the journal outlives the listeners that point
    // to it.
    Journal journal;
    Engine::World world;
    ManagerEvents* events = world.CreateObject("events")->AddComponent<ManagerEvents>();

    // Puts each listener on its own object, so that one can be destroyed without the others. The
    // world owns the result.
    Listener* MakeListener(const std::string& id) {
        auto* l = world.CreateObject(id)->AddComponent<Listener>();
        l->journal = &journal;
        l->id = id;
        return l;
    }
};

}  // namespace

// Registrations form a list, not a set: the order of adding is the order of calling, and
// duplicates are kept. Removal drops each entry whose target and method both match.
TEST_F(EventsFixture, DispatchRunsInOrderAddedAndRemovalMatchesTargetAndMethod) {
    Listener* x = MakeListener("x");
    Listener* y = MakeListener("y");
    events->AddListener(MyEventID::Won, x, &Listener::A);
    events->AddListener(MyEventID::Won, y, &Listener::A);
    events->AddListener(MyEventID::Won, x, &Listener::B);
    events->AddListener(MyEventID::Won, x, &Listener::A);  // twice: runs twice
    events->DispatcherListener(MyEventID::Won);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"x.A", "y.A", "x.B", "x.A"}));

    journal.lines.clear();
    events->RemoveListener(MyEventID::Won, x, &Listener::A);  // both registrations
    events->DispatcherListener(MyEventID::Won);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"y.A", "x.B"}))
        << "the same method of another target and another method of the same target stay";

    journal.lines.clear();
    // The callback passed here is a different object from the one stored, so entries are matched
    // by their target and method, not by identity.
    events->RemoveListener(MyEventID::Won, EventCallback(y, &Listener::A));  // a fresh copy
    events->DispatcherListener(MyEventID::Won);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"x.B"}));
}

// Removing an unknown pair must neither fail nor disturb what is registered: x.A still runs after
// the attempt to remove x.B. Asking about ShowShop, for which nothing was added, gives a count of
// zero.
TEST_F(EventsFixture, UnknownRemovalsAndEventsWithoutListenersDoNothing) {
    Listener* x = MakeListener("x");
    events->AddListener(MyEventID::Revive, x, &Listener::A);
    events->RemoveListener(MyEventID::Revive, x, &Listener::B);    // never added
    events->RemoveListener(MyEventID::ShowShop, x, &Listener::A);  // no list for the event
    events->DispatcherListener(MyEventID::ShowShop);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_EQ(events->ListenerCount(MyEventID::ShowShop), 0u);
    events->DispatcherListener(MyEventID::Revive);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"x.A"}));
}

// Dispatch is synchronous, also from inside a listener. If the nested event were queued instead,
// inner.A would appear after outer.end rather than between the two outer lines.
TEST_F(EventsFixture, ReentrantDispatchIsHandledBeforeTheOuterOneReturns) {
    Listener* inner = MakeListener("inner");
    auto* owner = MakeListener("outer");
    // A lambda has no method to compare, so the callback carries a name; target and name together
    // identify it for removal.
    events->AddListener(MyEventID::Won, EventCallback(owner, "raise", [&] {
                            journal.Add("outer.begin");
                            events->DispatcherListener(MyEventID::ShowPopupWon);
                            journal.Add("outer.end");
                        }));
    events->AddListener(MyEventID::Won, inner, &Listener::B);
    events->AddListener(MyEventID::ShowPopupWon, inner, &Listener::A);
    events->DispatcherListener(MyEventID::Won);
    EXPECT_EQ(journal.lines,
              (std::vector<std::string>{"outer.begin", "inner.A", "outer.end", "inner.B"}));
}

// A dispatch works through the listeners as they were when it began. So x still runs although it
// was just removed, and late stays silent although it was just added.
TEST_F(EventsFixture, ChangesMadeDuringADispatchApplyFromTheNextOne) {
    Listener* x = MakeListener("x");
    Listener* late = MakeListener("late");
    auto* owner = MakeListener("editor");
    events->AddListener(MyEventID::ActiveSlow, EventCallback(owner, "edit", [&] {
                            journal.Add("edit");
                            events->RemoveListener(MyEventID::ActiveSlow, x, &Listener::A);
                            events->AddListener(MyEventID::ActiveSlow, late, &Listener::A);
                        }));
    // Added after the editor, so x has not yet been called when the editor removes it; in the
    // opposite order the test would prove nothing about removal.
    events->AddListener(MyEventID::ActiveSlow, x, &Listener::A);
    events->DispatcherListener(MyEventID::ActiveSlow);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"edit", "x.A"}));
    journal.lines.clear();
    // The editor must go, or it would edit the list again in the second dispatch. The empty lambda
    // is enough, since target and the name "edit" decide the match and the body is ignored.
    events->RemoveListener(MyEventID::ActiveSlow, EventCallback(owner, "edit", [] {}));
    events->DispatcherListener(MyEventID::ActiveSlow);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late.A"}));
}

// The two troublesome listeners are registered ahead of the last one, so last.A in the journal
// proves that the dispatch went on past both of them.
TEST_F(EventsFixture, DestroyedTargetsAndFailingListenersDoNotStopTheOthers) {
    Listener* gone = MakeListener("gone");
    Listener* thrower = MakeListener("thrower");
    Listener* last = MakeListener("last");
    events->AddListener(MyEventID::UpdateAssets, gone, &Listener::A);
    events->AddListener(MyEventID::UpdateAssets,
                        EventCallback(thrower, "throw", [] { throw std::runtime_error("boom"); }));
    events->AddListener(MyEventID::UpdateAssets, last, &Listener::A);
    world.Destroy(&gone->gameObject());
    GameTest::RunFrames(world, 1);  // the listener forgot to unregister

    // Capturing starts after the frame above, so the count covers just the dispatch.
    Engine::LogCapture log;
    events->DispatcherListener(MyEventID::UpdateAssets);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"last.A"}));
    // The single error comes from the thrower; a destroyed target is passed over without one.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("UpdateAssets")) << "the error names the event";
}

TEST_F(EventsFixture, AListenerHandleUndoesItsOwnListenersOnceAndOutlivesTheBus) {
    Listener* x = MakeListener("x");
    Listener* y = MakeListener("y");
    // Registered directly on the bus, outside the handle, to show that the handle removes only
    // what it added itself.
    events->AddListener(MyEventID::Won, y, &Listener::A);
    {
        ListenerHandle handle;
        handle.Listen(MyEventID::Won, x, &Listener::A).Listen(MyEventID::Revive, x, &Listener::B);
        // The move must empty the source. Both handles are destroyed at the end of this block, and
        // only the moved one may still have registrations to undo.
        ListenerHandle moved = std::move(handle);
        EXPECT_FALSE(handle.IsListening()) << "the registrations went with the move";
        events->DispatcherListener(MyEventID::Won);
        events->DispatcherListener(MyEventID::Revive);
        EXPECT_EQ(journal.lines, (std::vector<std::string>{"y.A", "x.A", "x.B"}));
    }
    // Leaving the block ran the destructor of the moved handle, which took x.A and x.B off the bus
    // without an explicit Dispose.
    journal.lines.clear();
    events->DispatcherListener(MyEventID::Won);
    events->DispatcherListener(MyEventID::Revive);
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"y.A"})) << "only the handle's went";
    EXPECT_EQ(events->ListenerCount(MyEventID::Revive), 0u);

    ListenerHandle late;
    late.Listen(MyEventID::Won, x, &Listener::A);
    // Destroys the bus at once rather than in a later frame. From here on the events pointer is
    // invalid and must not be used again in this test.
    world.DestroyImmediate(&events->gameObject());
    late.Dispose();  // the bus is gone: nothing to undo, nothing touched
    EXPECT_FALSE(late.IsListening());
    // Listen takes no bus argument, so the handle has to look one up itself; finding none, it
    // stays empty instead of failing.
    late.Listen(MyEventID::Won, x, &Listener::A);
    EXPECT_FALSE(late.IsListening()) << "without a bus there is nothing to listen to";
}

TEST_F(EventsFixture, EveryDispatchIsTracedByEventName) {
    std::vector<std::string> names;
    // The observer is process-wide and refers to the local names vector, so it has to be replaced
    // before this function returns.
    auto previous = Engine::Trace::SetObserver([&](const nlohmann::json& line) {
        if (line["kind"] == "event") names.push_back(line["name"]);
    });
    events->DispatcherListener(MyEventID::ShowWaveTitle);  // no listener: still traced
    events->DispatcherListener(MyEventID::ActivePlayerShield);
    Engine::Trace::SetObserver(std::move(previous));
    EXPECT_EQ(names, (std::vector<std::string>{"ShowWaveTitle", "ActivePlayerShield"}));
}

// Checks values from both ends of the enum and some between, so a name table that slips by one
// entry is noticed.
TEST(MyEventIDNames, MatchTheirValues) {
    const std::vector<std::pair<MyEventID, std::string>> cases = {
        {MyEventID::Unset, "Unset"},
        {MyEventID::ShowPopupWon, "ShowPopupWon"},
        {MyEventID::ShowWaveTitle, "ShowWaveTitle"},
        {MyEventID::Won, "Won"},
        {MyEventID::ActiveBomB52, "ActiveBomB52"},
        {MyEventID::ChangeLanguage, "ChangeLanguage"},
    };
    for (const auto& [id, name] : cases)
        EXPECT_EQ(MyEventIDName(id), name) << static_cast<int>(id);
    EXPECT_EQ(static_cast<int>(MyEventID::ChangeLanguage), 16);
    // ChangeLanguage is 16, so 17 has no name and must get the fallback text.
    EXPECT_EQ(MyEventIDName(static_cast<MyEventID>(17)), "Unknown");
}
