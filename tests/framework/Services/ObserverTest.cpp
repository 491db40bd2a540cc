/*
 * Exercises an observer registry and the handle that undoes registrations made through it. The
 * registry hands out an id for each added observer and walks its observers in the order they were
 * added; the handle passes additions on to a registry and remembers how to take each one back. The
 * tests read a registry's state by dispatching to it, and cover changes and exceptions in the
 * middle of a walk or of a dispose.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/Services/ObserverHandle.h"
#include "framework/Services/ObserverManager.h"

namespace {

struct Observer {
    std::string Name;
    std::function<void()> OnEvent;
};

using Registry = Halvorin::ObserverManager<Observer>;

// Reads the registry's contents through a real dispatch that notes names and leaves OnEvent
// uncalled, so observers with an empty OnEvent are fine here.
std::vector<std::string> Dispatched(Registry& registry) {
    std::vector<std::string> names;
    registry.DispatchEvent([&](const Observer& o) { names.push_back(o.Name); });
    return names;
}

TEST(ObserverManager, IdsCountUpAndAreNeverReused) {
    Registry registry;
    EXPECT_EQ(registry.AddObserver({"a", {}}), 0);
    EXPECT_EQ(registry.AddObserver({"b", {}}), 1);
    EXPECT_EQ(registry.AddObserver({"c", {}}), 2);
    EXPECT_TRUE(registry.RemoveObserver(1));
    // Ids 0 and 2 are still held: the next id is 3, neither the freed 1 nor the current count 2.
    EXPECT_EQ(registry.AddObserver({"d", {}}), 3);
    EXPECT_EQ(Dispatched(registry), (std::vector<std::string>{"a", "c", "d"}));

    EXPECT_FALSE(registry.RemoveObserver(1));   // already gone
    EXPECT_FALSE(registry.RemoveObserver(42));  // never issued
    EXPECT_FALSE(registry.RemoveObserver(-1));
    EXPECT_EQ(Dispatched(registry), (std::vector<std::string>{"a", "c", "d"}));
}

TEST(ObserverManager, SameObserverTwiceIsDispatchedTwice) {
    Registry registry;
    int calls = 0;
    const Observer observer{"x", [&] { ++calls; }};
    registry.AddObserver(observer);
    registry.AddObserver(observer);
    registry.DispatchEvent([](const Observer& o) { o.OnEvent(); });
    EXPECT_EQ(calls, 2);
}

TEST(ObserverManager, DispatcherErrorStopsTheWalk) {
    Registry registry;
    registry.AddObserver({"a", {}});
    registry.AddObserver({"fails", {}});
    registry.AddObserver({"c", {}});
    std::vector<std::string> reached;
    EXPECT_THROW(registry.DispatchEvent([&](const Observer& o) {
        reached.push_back(o.Name);
        if (o.Name == "fails") throw std::runtime_error("boom");
    }),
                 std::runtime_error);
    EXPECT_EQ(reached, (std::vector<std::string>{"a", "fails"}));
}

// An observer whose callback removes itself and the next one: the walk must survive it (the
// callback's own storage stays alive while it runs, which ASan checks) and skip the removed one.
TEST(ObserverManager, CallbackMayRemoveObserversDuringTheWalk) {
    Registry registry;
    std::vector<std::string> calls;
    // The callback captures both ids by reference because it is built before AddObserver has
    // returned them; they have their real values by the time of the dispatch.
    std::int32_t selfId = -1;
    std::int32_t nextId = -1;
    std::string capturedText = "still alive";
    selfId =
        registry.AddObserver({"self", [&, capturedText] {
                                  registry.RemoveObserver(selfId);
                                  registry.RemoveObserver(nextId);
                                  registry.AddObserver({"late", [&] { calls.push_back("late"); }});
                                  // Captured by copy, this text lives inside the callback, so
                                  // reading it after the removals above touches the storage of an
                                  // observer already taken out.
                                  calls.push_back(capturedText);
                              }});
    nextId = registry.AddObserver({"next", [&] { calls.push_back("next"); }});
    registry.AddObserver({"last", [&] { calls.push_back("last"); }});

    registry.DispatchEvent([](const Observer& o) { o.OnEvent(); });
    // The "late" observer, added during the walk, is missing here but takes part in the next one.
    EXPECT_EQ(calls, (std::vector<std::string>{"still alive", "last"}));
    EXPECT_EQ(Dispatched(registry), (std::vector<std::string>{"last", "late"}));
}

TEST(ObserverHandle, DisposeRemovesEachRegistrationFromItsOwnRegistry) {
    Registry first;
    Registry second;
    // Added without the handle, so Dispose must leave it. It also takes id 0 in both registries,
    // which gives "a" and "b" the same id 1; the handle has to keep each id with its registry.
    first.AddObserver({"outside", {}});
    second.AddObserver({"outside", {}});

    Halvorin::ObserverHandle handle;
    handle.AddObserver(first, Observer{"a", {}})
        .AddObserver(second, Observer{"b", {}})
        .AddObserver(first, Observer{"c", {}});
    EXPECT_EQ(Dispatched(first), (std::vector<std::string>{"outside", "a", "c"}));
    EXPECT_EQ(Dispatched(second), (std::vector<std::string>{"outside", "b"}));

    handle.Dispose();
    EXPECT_EQ(Dispatched(first), (std::vector<std::string>{"outside"}));
    EXPECT_EQ(Dispatched(second), (std::vector<std::string>{"outside"}));

    // A second dispose does nothing, even to observers registered later under other ids.
    first.AddObserver({"later", {}});
    handle.Dispose();
    EXPECT_EQ(Dispatched(first), (std::vector<std::string>{"outside", "later"}));
}

TEST(ObserverHandle, DestructionDisposesAndMovesCarryTheRegistrations) {
    Registry registry;
    {
        Halvorin::ObserverHandle outer;
        {
            Halvorin::ObserverHandle inner;
            inner.AddObserver(registry, Observer{"moved", {}});
            // inner is destroyed at the end of this block; having given its registration away, it
            // must not remove it.
            outer = std::move(inner);
        }
        EXPECT_EQ(Dispatched(registry), (std::vector<std::string>{"moved"}));
    }
    EXPECT_TRUE(Dispatched(registry).empty());
}

// A registry whose removal fails, to see that a failed dispose keeps its undo list.
class FailingRegistry : public Registry {
public:
    bool fail = true;
    bool RemoveObserver(std::int32_t id) override {
        // Throws before the base class is reached, so the observer stays registered.
        if (fail) throw std::runtime_error("cannot remove");
        return Registry::RemoveObserver(id);
    }
};

TEST(ObserverHandle, FailedUndoPropagatesAndKeepsTheList) {
    Registry registry;
    // Both registries are declared before the handle and so outlive it, which matters as the
    // handle disposes on destruction.
    FailingRegistry failing;
    Halvorin::ObserverHandle handle;
    handle.AddObserver(registry, Observer{"a", {}}).AddObserver(failing, Observer{"b", {}});

    EXPECT_THROW(handle.Dispose(), std::runtime_error);
    EXPECT_TRUE(Dispatched(registry).empty());  // undo actions before the failure ran
    EXPECT_EQ(Dispatched(failing), (std::vector<std::string>{"b"}));

    failing.fail = false;
    handle.Dispose();  // the list was kept, so the retry reaches the failed registration
    EXPECT_TRUE(Dispatched(failing).empty());
}

}  // namespace
