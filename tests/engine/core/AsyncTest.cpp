/*
 * Drives coroutine tasks and their event loop by hand, with clock values the tests choose. Tests
 * build tasks from CompletionSource, delays and the small coroutines below, call Pump, and check
 * what ran, in which order and where errors ended up. Completing a source only queues the
 * coroutines that wait on it; they go on inside Pump, so many assertions come in pairs, before and
 * after it. The loop is shared state behind static functions, so the fixture resets it around each
 * test and gathers published errors in _unobserved.
 */
#include "engine/core/Async.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"

namespace {

using Engine::AsyncLoop;
using Engine::CompletionSource;
using Engine::Task;

// Rethrowing is the standard way to look inside an exception_ptr. The pointer must not be null,
// since rethrowing a null one is undefined. Anything caught here must derive from std::exception;
// other types pass on to the caller.
std::string Message(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
    return "?";
}

// Every test starts and ends with a fresh loop and records what reaches the unobserved handler.
class AsyncTest : public ::testing::Test {
protected:
    void SetUp() override {
        AsyncLoop::Reset();
        AsyncLoop::SetUnobservedErrorHandler(
            [this](std::exception_ptr error) { _unobserved.push_back(Message(error)); });
    }
    void TearDown() override { AsyncLoop::Reset(); }

    // Takes absolute clock readings, not steps: Pump(0.0, 0.4) followed by Pump(0.0, 1.0) moves
    // real time on by 0.6. The result counts the work items run.
    std::size_t Pump(double scaledNow, double realNow) {
        return AsyncLoop::Current().Pump(scaledNow, realNow);
    }
    // Passes the loop's own clock values back in, so queued work runs while no time goes by.
    std::size_t Pump() {
        auto& loop = AsyncLoop::Current();
        return loop.Pump(loop.ScaledNow(), loop.RealNow());
    }

    // Messages in the order they were published; the order is part of what the tests compare.
    std::vector<std::string> _unobserved;
};

// The task and the name are taken by value, so the coroutine frame owns them across the
// suspension. The log is only pointed to and must outlive the coroutine.
Task<int> Record(Task<int> source, std::vector<std::string>* log, std::string name) {
    log->push_back(name + " started");
    int value = co_await source;
    log->push_back(name + " resumed");
    co_return value;
}

// Many callers drop the returned task at once; the line is still logged when the wait ends,
// because the coroutine does not depend on its handle to go on.
Task<void> Mark(Task<void> wait, std::vector<std::string>* log, std::string name) {
    co_await wait;
    log->push_back(name);
}

// The gate sets the moment of failure. With a gate that is already complete, the throw happens
// inside the call itself, before the caller gets the task back.
Task<int> FailAfter(Task<void> gate, std::string message) {
    co_await gate;
    throw std::runtime_error(message);
}

// The await binds tighter than the addition, so 41 becomes 42. An error in the inner task leaves
// through the co_await and makes this task faulted too.
Task<int> PlusOne(Task<int> inner) {
    co_return co_await inner + 1;
}

// Turns a std::runtime_error into a normal result, so "boom" becomes "caught boom". Other
// exception types would make this task faulted instead.
Task<std::string> CatchMessage(Task<int> inner) {
    try {
        co_await inner;
    } catch (const std::runtime_error& e) {
        co_return std::string("caught ") + e.what();
    }
    co_return "no error";
}

// --- Continuations and the queue ---

TEST_F(AsyncTest, AwaitersResumeFromPumpInTheOrderTheyAwaited) {
    std::vector<std::string> log;
    CompletionSource<int> source;
    Task<int> a = Record(source.Task(), &log, "a");
    Task<int> b = Record(source.Task(), &log, "b");
    EXPECT_EQ(log, (std::vector<std::string>{"a started", "b started"}));  // eager start

    source.SetResult(7);
    EXPECT_EQ(log.size(), 2u) << "completing a task must not resume its awaiters inline";
    // The value is set, but the coroutine's own co_return has yet to run, and that is what
    // finishes this task.
    EXPECT_FALSE(a.IsDone());

    Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"a started", "b started", "a resumed", "b resumed"}));
    EXPECT_EQ(a.Result(), 7);
    EXPECT_EQ(b.Result(), 7);
}

TEST_F(AsyncTest, PumpRunsWorkPostedWhilePumpingInFifoOrder) {
    auto& loop = AsyncLoop::Current();
    std::vector<int> order;
    loop.Post([&] {
        order.push_back(1);
        loop.Post([&] { order.push_back(3); });
    });
    loop.Post([&] { order.push_back(2); });
    // The count includes the item posted during the pump. Item 2 was already in the queue when
    // item 1 posted item 3, so 3 goes behind it.
    EXPECT_EQ(Pump(), 3u);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(loop.QueuedCount(), 0u);
}

TEST_F(AsyncTest, SelfRepostingWorkStopsAtThePumpLimitAndContinuesNextPump) {
    auto& loop = AsyncLoop::Current();
    // Without a limit, work that posts itself again would keep a single Pump from ever returning.
    loop.SetPumpLimit(10);
    int runs = 0;
    // Needs a named std::function: the lambda posts itself through this variable, which an auto
    // variable could not do in its own initialiser.
    std::function<void()> again = [&] {
        ++runs;
        loop.Post(again);
    };
    loop.Post(again);
    Engine::LogCapture capture;
    EXPECT_EQ(Pump(), 10u);
    EXPECT_EQ(runs, 10);
    // Each of the ten runs posted one successor, so one item is left over, and reaching the limit
    // is reported once.
    EXPECT_EQ(loop.QueuedCount(), 1u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Warning), 1);
    EXPECT_EQ(Pump(), 10u);
    EXPECT_EQ(runs, 20);
}

TEST_F(AsyncTest, ExceptionFromPostedWorkGoesToTheHandlerAndPumpGoesOn) {
    auto& loop = AsyncLoop::Current();
    bool ranAfter = false;
    // The throwing item comes first on purpose: the one behind it shows that the rest of the queue
    // survives.
    loop.Post([] { throw std::runtime_error("posted"); });
    loop.Post([&] { ranAfter = true; });
    Pump();
    EXPECT_TRUE(ranAfter);
    EXPECT_EQ(_unobserved, (std::vector<std::string>{"posted"}));
}

// --- Results and errors through co_await ---

TEST_F(AsyncTest, ErrorsPropagateThroughNestedAwaits) {
    // The gate keeps the innermost task pending until the whole chain is waiting. One Pump then
    // carries the error through all three, since each finished task queues the next one's
    // resumption.
    CompletionSource<void> gate;
    Task<int> failing = FailAfter(gate.Task(), "boom");
    Task<int> middle = PlusOne(failing);
    Task<std::string> outer = CatchMessage(middle);

    gate.SetResult();
    Pump();
    ASSERT_TRUE(outer.IsDone());
    EXPECT_EQ(outer.Result(), "caught boom");
    EXPECT_TRUE(middle.IsFaulted());
    EXPECT_THROW(middle.Result(), std::runtime_error);
    // An error can only be published as unobserved once its handles are gone, so they are dropped
    // before the check; otherwise an empty list would prove nothing.
    failing = {};
    middle = {};
    outer = {};
    EXPECT_TRUE(_unobserved.empty()) << "an awaited error is not unobserved";
}

TEST_F(AsyncTest, AwaitingACompletedTaskContinuesAtOnce) {
    Task<int> done = Engine::FromResult(41);
    Task<int> next = PlusOne(done);
    // The awaited task was already complete, so the coroutine never suspended and finished inside
    // the call, with no Pump and nothing queued.
    EXPECT_TRUE(next.IsDone());
    EXPECT_EQ(next.Result(), 42);
    EXPECT_EQ(AsyncLoop::Current().QueuedCount(), 0u);
}

TEST_F(AsyncTest, ResultOfAPendingOrEmptyTaskThrowsLogicError) {
    CompletionSource<int> source;
    EXPECT_THROW(source.Task().Result(), std::logic_error);
    // A default-constructed task refers to no operation at all, which is a different case from one
    // still pending.
    EXPECT_THROW(Task<int>().Result(), std::logic_error);
}

// --- Delays ---

TEST_F(AsyncTest, RealDelaysRunWhileScaledTimeIsFrozen) {
    std::vector<std::string> log;
    Mark(Engine::Delay(1.0), &log, "real 1.0");
    Mark(Engine::DelayScaled(1.0), &log, "scaled 1.0");
    Mark(Engine::Delay(0.5), &log, "real 0.5");
    Mark(Engine::DelayMs(1000), &log, "real 1000ms");

    // The earliest real delay is due at 0.5, so at 0.4 nothing may run.
    Pump(0.0, 0.4);
    EXPECT_TRUE(log.empty());
    Pump(0.0, 1.0);  // due order, ties in creation order
    EXPECT_EQ(log, (std::vector<std::string>{"real 0.5", "real 1.0", "real 1000ms"}));
    Pump(0.0, 60.0);
    EXPECT_EQ(log.size(), 3u) << "scaled delay must not advance while scaled time is frozen";
    // Counts from the loop's current real time of 60.0, hence due at 60.5.
    Mark(Engine::Delay(0.5), &log, "real 60.5");
    // The real delay is 0.5 overdue (61.0 - 60.5) and the scaled one 0.0 (1.0 - 1.0), so lateness
    // decides the order across the two clocks.
    Pump(1.0, 61.0);  // both due; the real one has been due for longer
    EXPECT_EQ(log, (std::vector<std::string>{"real 0.5", "real 1.0", "real 1000ms", "real 60.5",
                                             "scaled 1.0"}));
    EXPECT_EQ(AsyncLoop::Current().TimerCount(), 0u);
}

TEST_F(AsyncTest, DelaysCountFromTheLoopClocksAndZeroWaitsForTheNextPump) {
    std::vector<std::string> log;
    // Moves both clocks off zero first, so the scaled delay is due at 10.0 + 2.0 = 12.0 and not at
    // 2.0.
    Pump(10.0, 100.0);
    Mark(Engine::DelayScaled(2.0), &log, "scaled");
    // A zero delay still goes through the loop. It does not finish inside the call, but the next
    // Pump runs it even if real time stands still.
    Mark(Engine::Delay(0), &log, "zero");
    EXPECT_TRUE(log.empty());
    Pump(11.9, 100.0);
    EXPECT_EQ(log, (std::vector<std::string>{"zero"}));
    Pump(12.0, 100.0);
    EXPECT_EQ(log, (std::vector<std::string>{"zero", "scaled"}));
}

// --- WhenAny / WhenAll ---

// A manager whose initialisation waits for its bridge with a time limit; the bridge's late answer
// still updates it.
struct LimitedInit {
    bool ready = false;
    bool timedOut = false;

    // Static with an explicit pointer, so the object must outlive the coroutine. It awaits the
    // bridge on its own and is not ended by the time limit.
    static Task<void> Follow(LimitedInit* self, Task<bool> bridge) {
        self->ready = co_await bridge;
    }
    static Task<void> Initialize(LimitedInit* self, Task<bool> bridge) {
        // The task is dropped on purpose: this coroutine must be able to outlive Initialize, which
        // may give up first.
        Follow(self, bridge);
        std::size_t first = co_await Engine::WhenAny(bridge, Engine::DelayMs(1000));
        // Index 0 is the bridge and 1 the delay, so 1 means the limit of 1000 ms ran out before an
        // answer came.
        self->timedOut = first == 1;
    }
};

TEST_F(AsyncTest, WhenAnyAsTimeLimitLetsTheLateAnswerRunItsContinuation) {
    LimitedInit manager;
    CompletionSource<bool> bridge;
    Task<void> init = LimitedInit::Initialize(&manager, bridge.Task());
    Pump(0.0, 0.9);
    EXPECT_FALSE(init.IsDone());
    Pump(0.0, 1.0);
    ASSERT_TRUE(init.IsDone());
    EXPECT_TRUE(manager.timedOut);
    EXPECT_FALSE(manager.ready);

    // Initialize has already ended by now; the coroutine started by Follow is still waiting and
    // sets the flag.
    bridge.SetResult(true);
    Pump(0.0, 5.0);
    EXPECT_TRUE(manager.ready);
}

TEST_F(AsyncTest, WhenAnyAnswersTheFirstToComplete) {
    LimitedInit manager;
    CompletionSource<bool> bridge;
    Task<void> init = LimitedInit::Initialize(&manager, bridge.Task());
    bridge.SetResult(true);
    Pump(0.0, 0.1);
    ASSERT_TRUE(init.IsDone());
    EXPECT_FALSE(manager.timedOut);
    EXPECT_TRUE(manager.ready);

    // Already-complete inputs: the lowest index, at once.
    Task<std::size_t> first =
        Engine::WhenAny(Engine::Delay(5), Engine::FromResult(1), Engine::FromResult(2));
    ASSERT_TRUE(first.IsDone());
    // Index 0 needs five more seconds, while 1 and 2 are both complete, so the lower of those two
    // wins.
    EXPECT_EQ(first.Result(), 1u);

    std::vector<Task<int>> tasks;
    CompletionSource<int> slow, fast;
    tasks.push_back(slow.Task());
    tasks.push_back(fast.Task());
    Task<std::size_t> any = Engine::WhenAny(tasks);
    fast.SetResult(1);
    Pump();
    EXPECT_EQ(any.Result(), 1u);
}

TEST_F(AsyncTest, WhenAllAnswersResultsInArgumentOrder) {
    CompletionSource<int> a, b, c;
    Task<std::vector<int>> all =
        Engine::WhenAll(std::vector<Task<int>>{a.Task(), b.Task(), c.Task()});
    // Completed in the order c, b, a, so the expected {1, 2, 3} can only come from argument
    // positions.
    c.SetResult(3);
    b.SetResult(2);
    Pump();
    EXPECT_FALSE(all.IsDone());
    a.SetResult(1);
    Pump();
    ASSERT_TRUE(all.IsDone());
    EXPECT_EQ(all.Result(), (std::vector<int>{1, 2, 3}));

    CompletionSource<void> v;
    auto mixed =
        Engine::WhenAll(Engine::FromResult(std::string("x")), v.Task(), Engine::FromResult(5));
    v.SetResult();
    Pump();
    ASSERT_TRUE(mixed.IsDone());
    EXPECT_EQ(std::get<0>(mixed.Result()), "x");
    // The void task keeps its place in the tuple at index 1, which puts the 5 at index 2.
    EXPECT_EQ(std::get<2>(mixed.Result()), 5);
}

TEST_F(AsyncTest, WhenAllFailsAfterEveryTaskEndedWithTheFirstErrorInArgumentOrder) {
    CompletionSource<void> gateA, gateB, gateC;
    Task<std::vector<int>> all = Engine::WhenAll(std::vector<Task<int>>{
        FailAfter(gateA.Task(), "a failed"), FailAfter(gateB.Task(), "b failed"),
        PlusOne(Engine::FromResult(0))});
    // b fails first in time, yet a's error is the one reported, as a comes first among the
    // arguments.
    gateB.SetResult();
    Pump();
    EXPECT_FALSE(all.IsDone()) << "must wait for the other tasks";
    gateA.SetResult();
    Pump();
    ASSERT_TRUE(all.IsFaulted());
    EXPECT_EQ(Message(all.Error()), "a failed");

    all = {};
    // Nobody received b's error: it is published once its last handle goes.
    EXPECT_EQ(_unobserved, (std::vector<std::string>{"b failed"}));
}

// --- CompletionSource ---

TEST_F(AsyncTest, CompletionSourceCompletesOnce) {
    CompletionSource<int> source;
    EXPECT_TRUE(source.TrySetResult(1));
    EXPECT_FALSE(source.TrySetResult(2));
    EXPECT_FALSE(source.TrySetException(std::make_exception_ptr(std::runtime_error("late"))));
    EXPECT_THROW(source.SetResult(3), std::logic_error);
    // The refused calls leave the first outcome in place: still 1, neither 2 nor an error.
    EXPECT_EQ(source.Task().Result(), 1);

    CompletionSource<void> signal;
    EXPECT_TRUE(signal.TrySetResult());
    EXPECT_FALSE(signal.TrySetResult());
    EXPECT_THROW(signal.SetException(std::make_exception_ptr(std::runtime_error("x"))),
                 std::logic_error);
    EXPECT_TRUE(signal.Task().IsDone());
    EXPECT_FALSE(signal.Task().IsFaulted());
}

// --- Shared (memoised) tasks ---

struct MemoService {
    int starts = 0;
    CompletionSource<int> backend;
    // Empty until the first Initialize call. It is not cleared afterwards, so an error would be
    // kept and shared just like a value.
    Task<int> init;

    Task<int> Initialize() {
        // Run starts at once, before the assignment to init. If it called Initialize again before
        // its first suspension, init would still be empty and a second run would start.
        if (!init.IsValid()) init = Run(this);
        return init;
    }
    static Task<int> Run(MemoService* self) {
        ++self->starts;
        co_return co_await self->backend.Task() * 2;
    }
};

TEST_F(AsyncTest, MemoisedTaskIsSharedByEveryAwaiter) {
    std::vector<std::string> log;
    MemoService service;
    Task<int> first = Record(service.Initialize(), &log, "first");
    Task<int> second = Record(service.Initialize(), &log, "second");
    service.backend.SetResult(21);
    Pump();
    EXPECT_EQ(service.starts, 1);
    EXPECT_EQ(first.Result(), 42);
    EXPECT_EQ(second.Result(), 42);
    Task<int> late = PlusOne(service.Initialize());
    // The stored task is already complete, so 42 + 1 is ready without another Pump.
    EXPECT_EQ(late.Result(), 43);
}

// --- Unobserved errors ---

TEST_F(AsyncTest, FireAndForgetErrorReachesTheHandlerOnceWhenItEnds) {
    FailAfter(Engine::Delay(1), "forgotten");
    Task<int> explicitlyForgotten = FailAfter(Engine::Delay(1), "forgot explicitly");
    // The handle is still held here; Forget makes the error count as unobserved without waiting
    // for the handle to go.
    explicitlyForgotten.Forget();
    Pump(0, 0.5);
    EXPECT_TRUE(_unobserved.empty());
    Pump(0, 1.0);
    EXPECT_EQ(_unobserved, (std::vector<std::string>{"forgotten", "forgot explicitly"}));
    Pump(0, 2.0);
    EXPECT_EQ(_unobserved.size(), 2u);
}

TEST_F(AsyncTest, HeldErrorIsPublishedOnlyIfDroppedUninspected) {
    Task<int> ignored = FailAfter(Engine::Delay(1), "ignored");
    Task<int> inspected = FailAfter(Engine::Delay(1), "inspected");
    Task<int> awaited = FailAfter(Engine::Delay(1), "awaited");
    Task<std::string> catcher = CatchMessage(awaited);
    Pump(0, 1.0);
    EXPECT_TRUE(_unobserved.empty()) << "still held: someone may look later";
    // Reading the result rethrows the error, and that counts as having seen it.
    EXPECT_THROW(inspected.Result(), std::runtime_error);
    ignored = {};
    inspected = {};
    awaited = {};
    catcher = {};
    EXPECT_EQ(_unobserved, (std::vector<std::string>{"ignored"}));
}

TEST_F(AsyncTest, DefaultHandlerLogsTheError) {
    // A null handler brings back the default one, which writes to the log.
    AsyncLoop::SetUnobservedErrorHandler(nullptr);
    Engine::LogCapture capture;
    // The gate is complete, so the coroutine throws inside the call, and dropping the returned
    // task publishes the error in the same statement. No Pump is needed.
    FailAfter(Engine::CompletedTask(), "lost in the void");
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("lost in the void"));
}

// --- Teardown ---

struct DestroyCounter {
    int* destroyed;
    // Runs when the coroutine finishes and also when its suspended frame is destroyed, so it
    // counts frames gone either way.
    ~DestroyCounter() { ++*destroyed; }
};

Task<void> HoldUntil(int* destroyed, Task<void> wait) {
    DestroyCounter counter{destroyed};
    co_await wait;
}

Task<void> HoldNested(int* destroyed, Task<void> wait) {
    DestroyCounter counter{destroyed};
    co_await HoldUntil(destroyed, wait);
}

TEST_F(AsyncTest, ResetDestroysSuspendedCoroutinesAndOrphansHeldOnes) {
    // A baseline instead of zero, so states that were alive before the test do not matter.
    const std::size_t statesBefore = AsyncLoop::LiveTaskStates();
    int destroyed = 0;
    {
        // The inner block ends the lives of the sources and the held task before the state count
        // is compared.
        CompletionSource<void> never;
        CompletionSource<void> queued;
        HoldUntil(&destroyed, Engine::Delay(10));
        HoldUntil(&destroyed, Engine::DelayScaled(10));
        HoldUntil(&destroyed, never.Task());
        HoldNested(&destroyed, never.Task());  // two frames
        HoldUntil(&destroyed, queued.Task());
        queued.SetResult();  // its resumption is queued, never pumped
        Task<void> held = HoldUntil(&destroyed, never.Task());

        // The reference is read again after Reset, so it relies on Reset emptying the loop in
        // place.
        auto& loop = AsyncLoop::Current();
        EXPECT_GT(loop.RunningTaskCount(), 0u);
        AsyncLoop::Reset();
        EXPECT_EQ(loop.RunningTaskCount(), 0u);
        EXPECT_EQ(loop.TimerCount(), 0u);
        EXPECT_EQ(loop.QueuedCount(), 0u);
        // Four single frames plus the two nested ones make 6. The held coroutine is the seventh
        // and stays, because its handle still owns it.
        EXPECT_EQ(destroyed, 6) << "every unheld suspended frame is destroyed";

        never.SetResult();  // must not resume the orphan
        Pump();
        EXPECT_FALSE(held.IsDone());
        EXPECT_EQ(destroyed, 6);
        // Dropping the last handle destroys the orphaned frame, which brings the count to 7.
        held = {};
        EXPECT_EQ(destroyed, 7);
    }
    EXPECT_EQ(AsyncLoop::LiveTaskStates(), statesBefore);

    // The loop works after a reset.
    std::vector<std::string> log;
    Mark(Engine::Delay(1), &log, "after reset");
    Pump(0, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"after reset"}));
}

}  // namespace
