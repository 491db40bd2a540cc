/*
 * Checks what BaseAnalyticsManager sends to its bridge and when, then how MultiAnalyticsManager
 * spreads calls over several managers. A FakeAnalyticsBridge, told when and how to answer its
 * start, writes each call it receives as one line of text into a shared list, which the tests
 * compare. Until the bridge answers, calls wait in the manager's queue; a true answer sends them
 * on in order, a false one drops them, and the time limit of Initialize ends only the caller's
 * wait. Parameters and the current screen are joined to an event when it is logged, not when it is
 * sent. Time moves by AdvanceTo in steps of 50 ms, so checks sit slightly before and after each
 * moment.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/Analytics/BaseAnalyticsManager.h"
#include "framework/Analytics/ConsoleAnalyticsManager.h"
#include "framework/Analytics/MultiAnalyticsManager.h"
#include "framework/AsyncFixture.h"
#include "framework/FakeBridges.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using Halvorin::AdFormat;
using Halvorin::AdNetwork;
using Halvorin::AnalyticsParameterAttribute;
using Halvorin::AnalyticsParameters;
using Halvorin::Internal::BaseAnalyticsManager;
using Calls = std::vector<std::string>;

// Each test makes its manager through Make, choosing how the bridge answers, and reads the result
// from _calls. The list is shared, so it can still be read after the manager is gone.
class AnalyticsManagerTest : public AsyncFixture {
protected:
    std::unique_ptr<BaseAnalyticsManager> Make(FakeAnswer answer) {
        auto bridge = std::make_unique<FakeAnalyticsBridge>(answer, _calls);
        // The manager owns the bridge; this pointer serves to set a failure or read a counter
        // while the manager lives, and points to the bridge of the latest Make.
        _bridge = bridge.get();
        return std::make_unique<BaseAnalyticsManager>(std::move(bridge));
    }

    std::shared_ptr<Calls> _calls = std::make_shared<Calls>();
    FakeAnalyticsBridge* _bridge = nullptr;
};

// Everything logged before the bridge answers waits, and arrives in the order it was logged once
// the bridge answers, whether that is before or after the time limit.
TEST_F(AnalyticsManagerTest, QueuedCallsReachTheBridgeInOrderWhenItAnswers) {
    struct Case {
        double answerAt;
        float limit;
        double initializeDoneAt;
    };
    // In the first case the answer at 2 comes within the limit of 10 and ends Initialize itself.
    // In the second the limit ends it at 10, while the queue goes on waiting until 15.
    for (const Case& c : {Case{2, 10, 2}, Case{15, 10, 10}}) {
        SCOPED_TRACE("bridge answers at " + std::to_string(c.answerAt));
        // Called again for each case to get a fresh loop, so that both cases count their seconds
        // from 0.
        SetUp();
        _calls->clear();
        auto manager = Make(FakeAnswer::After(c.answerAt));

        manager->LogEvent("first");
        manager->PushScreen("home");
        manager->LogEvent("second", {{"level", 3}});
        manager->LogAdRevenue(AdNetwork::AppLovin, "mintegral", 0.25, "USD", AdFormat::Rewarded,
                              "unit-1");
        manager->LogEvent("third");
        auto init = manager->Initialize(c.limit);

        AdvanceTo(c.initializeDoneAt - 0.1);
        EXPECT_FALSE(init.IsDone());
        EXPECT_TRUE(_calls->empty());
        AdvanceTo(c.initializeDoneAt + 0.05);
        EXPECT_TRUE(init.IsDone());

        if (c.answerAt > c.initializeDoneAt) {
            // Reached only in the second case: at 14.9 Initialize has long been done, yet the
            // queue must still be held.
            AdvanceTo(c.answerAt - 0.1);
            EXPECT_TRUE(_calls->empty()) << "nothing may pass before the bridge answers";
        }
        AdvanceTo(c.answerAt + 0.05);
        // \"first\" has no screen because it was logged before PushScreen, although it was sent
        // much later. The revenue line carries none either, as the screen joins events only.
        EXPECT_EQ(*_calls, (Calls{"event first", "screen home", "event second level=3 screen=home",
                                  "revenue AppLovin mintegral 0.25 USD Rewarded unit-1",
                                  "event third screen=home"}));
        EXPECT_EQ(manager->IsInitialized(), std::optional<bool>(true));
        EXPECT_EQ(manager->PendingCount(), 0u);

        manager->LogEvent("after");
        EXPECT_EQ(_calls->back(), "event after screen=home") << "once ready, calls pass at once";
        TearDown();
    }
}

// A call the back end fails on is logged and lost alone: the calls queued behind it still reach
// the bridge, in order, and nothing logged later overtakes them.
TEST_F(AnalyticsManagerTest, AFailingCallIsLoggedAndTheRestOfTheQueueStillRunsInOrder) {
    auto manager = Make(FakeAnswer::After(1));
    // Compared with the text of the call as the bridge would record it, so it has to include
    // whatever parameters were joined to the event.
    _bridge->_failOn = "event broken";
    manager->LogEvent("first");
    manager->LogEvent("broken");
    manager->PushScreen("home");
    manager->LogEvent("third");
    manager->Initialize(5);
    // Has to exist before the clock moves, since the queue runs, and the error is logged, during
    // AdvanceTo.
    Engine::LogCapture log;
    AdvanceTo(1.05);
    EXPECT_EQ(*_calls, (Calls{"event first", "screen home", "event third screen=home"}));
    // The failed call has left the queue too: it is not kept for another try.
    EXPECT_EQ(manager->PendingCount(), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("event broken")) << "the error names the call";

    // The screen pushed above now joins the event, so the text to fail on is longer than the first
    // time.
    _bridge->_failOn = "event broken screen=home";
    manager->LogEvent("broken");  // passed straight through: the caller does not see it fail
    manager->LogEvent("after");
    EXPECT_EQ(_calls->back(), "event after screen=home");
    // The count includes the error from the queue: one from there and one from the direct call.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

TEST_F(AnalyticsManagerTest, FalseAnswerDropsQueuedAndLaterCalls) {
    auto manager = Make(FakeAnswer::After(1, false));
    manager->LogEvent("queued");
    manager->PushScreen("home");
    auto init = manager->Initialize(5);
    AdvanceTo(1.1);
    EXPECT_TRUE(init.IsDone());
    manager->LogEvent("later");
    manager->LogAdRevenue(AdNetwork::AdMob, "admob", 1, "USD", AdFormat::Banner, "b");
    AdvanceTo(3);
    EXPECT_TRUE(_calls->empty());
    // The answer has three states: no value while the bridge is silent, true when calls pass, and
    // false when they are dropped. Only the first keeps a queue.
    EXPECT_EQ(manager->IsInitialized(), std::optional<bool>(false));
    EXPECT_EQ(manager->PendingCount(), 0u);
}

TEST_F(AnalyticsManagerTest, BridgeThatNeverAnswersLeavesTheManagerQueueing) {
    auto manager = Make(FakeAnswer::NeverAnswers());
    auto init = manager->Initialize(1);
    AdvanceTo(1.05);
    // The limit frees the caller but decides nothing about the bridge, so both events logged after
    // it are still queued at 30 seconds.
    EXPECT_TRUE(init.IsDone()) << "start-up is not held up past the limit";
    manager->LogEvent("a");
    manager->LogEvent("b");
    AdvanceTo(30);
    EXPECT_TRUE(_calls->empty());
    EXPECT_EQ(manager->PendingCount(), 2u);
    EXPECT_FALSE(manager->IsInitialized().has_value());
}

TEST_F(AnalyticsManagerTest, InitializeIsMemoised) {
    auto manager = Make(FakeAnswer::After(3));
    auto first = manager->Initialize(1);
    // The limit of 10 has no effect: the operation began with a limit of 1, so both tasks are done
    // at 1.05, well before the bridge answers at 3.
    auto second = manager->Initialize(10);
    AdvanceTo(1.05);
    EXPECT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone()) << "a later call answers the first call's operation";
    EXPECT_EQ(*_bridge->_initializeCalls, 1);
}

// A bridge whose start fails ends that flow with the error; the manager keeps queueing and its
// Initialize still completes.
TEST_F(AnalyticsManagerTest, FailingBridgeIsReportedAndKeepsTheManagerPending) {
    auto manager = Make(FakeAnswer::Fails(0.5));
    auto init = manager->Initialize(2);
    manager->LogEvent("kept");
    AdvanceTo(2.1);
    EXPECT_TRUE(init.IsDone());
    EXPECT_FALSE(init.IsFaulted());
    // The error goes to the loop's handler for unobserved errors, which the fixture records, and
    // not into the task of Initialize, which simply ends at its limit of 2 seconds.
    EXPECT_EQ(_unobserved, (std::vector<std::string>{"back end failed to start"}));
    EXPECT_EQ(manager->PendingCount(), 1u);
}

TEST_F(AnalyticsManagerTest, LateAnswerAfterTheManagerIsGoneIsIgnored) {
    auto manager = Make(FakeAnswer::After(2));
    manager->LogEvent("queued");
    manager->Initialize(1);
    AdvanceTo(1.05);
    // Destroyed between the limit at 1 and the answer at 2, while the bridge's start is still
    // under way. The queued event goes with the manager.
    manager.reset();
    AdvanceTo(3);  // the bridge answers now; AddressSanitizer catches any use of the manager
    EXPECT_TRUE(_calls->empty());
}

TEST_F(AnalyticsManagerTest, GlobalParametersAndScreenJoinEventsWithoutOverridingThem) {
    auto manager = Make(FakeAnswer::After(0));
    manager->Initialize(1);
    // Even a bridge that answers after 0 seconds needs the loop to run once before calls pass
    // straight through.
    AdvanceTo(0.05);

    manager->PushParameter("user", 1);
    manager->PushParameter("ab", std::string("b"));
    manager->PushParameter("user", 2);  // replaces
    manager->PushScreen("shop");
    _calls->clear();

    // Both names also exist globally, as user=2 and screen shop. The event's own values win, and
    // only the missing \"ab\" is added behind them.
    AnalyticsParameters own{{"user", 9}, {"screen", std::string("popup")}};
    manager->LogEvent("buy", own);
    EXPECT_EQ(_calls->back(), "event buy user=9 screen=popup ab=b");
    EXPECT_EQ(own.Size(), 3u) << "the caller's map is extended in place";
    EXPECT_TRUE(own.Contains("ab"));

    manager->LogEvent("plain");
    // Pushing \"user\" again changed its value but not its place, so it still comes before \"ab\";
    // the screen is added last.
    EXPECT_EQ(_calls->back(), "event plain user=2 ab=b screen=shop");

    EXPECT_TRUE(manager->PopParameter("ab"));
    EXPECT_FALSE(manager->PopParameter("ab"));
    manager->LogAdRevenue(AdNetwork::IronSource, "meta", 0.5, "EUR", AdFormat::Interstitial, "i");
    EXPECT_EQ(_calls->back(), "revenue IronSource meta 0.5 EUR Interstitial i user=2")
        << "ad revenue carries the global parameters, not the screen";
}

TEST_F(AnalyticsManagerTest, QueuedEventKeepsTheParametersOfItsCall) {
    auto manager = Make(FakeAnswer::After(1));
    manager->PushParameter("stage", 1);
    AnalyticsParameters own{{"coins", 5}};
    manager->LogEvent("earn", own);
    // Neither change below may reach the queued event: it keeps a copy of the parameters, with the
    // global ones already joined, as they were at the call.
    own.Set("coins", 500);
    manager->PushParameter("stage", 2);
    manager->Initialize(5);
    AdvanceTo(1.1);
    EXPECT_EQ(*_calls, (Calls{"event earn coins=5 stage=1"}));
}

TEST_F(AnalyticsManagerTest, PoppingScreensLogsTheNewTop) {
    auto manager = Make(FakeAnswer::After(0));
    manager->Initialize(1);
    AdvanceTo(0.05);
    // The result says whether there was a screen to remove.
    EXPECT_FALSE(manager->PopScreen());
    EXPECT_TRUE(_calls->empty()) << "popping an empty stack logs nothing";

    manager->PushScreen("home");
    manager->PushScreen("shop");
    EXPECT_TRUE(manager->PopScreen());
    EXPECT_TRUE(manager->PopScreen());
    EXPECT_FALSE(manager->PopScreen());
    EXPECT_EQ(*_calls, (Calls{"screen home", "screen shop", "screen home", "screen <none>"}));
    manager->LogEvent("no_screen");
    EXPECT_EQ(_calls->back(), "event no_screen");
}

// An event described by its members: TaggedMembers lists what is sent, in that order, and a member
// left out of the list does not go along.
class PurchaseEvent final : public Halvorin::IAnalyticsEvent {
public:
    std::string category = "dialog_shop";
    int level = 4;
    // Too large for 32 bits, so a narrowing conversion on the way would show in the recorded text.
    std::int64_t big = 5000000000;
    double price = 0.99;
    bool firstTime = true;
    // Missing from TaggedMembers, so 77 must not appear in the recorded event.
    int untagged = 77;

    std::string Name() const override { return "track_purchase"; }
    std::string Item() const { return "gem_pack"; }

    std::vector<AnalyticsParameterAttribute::TaggedMember> TaggedMembers() const override {
        using A = AnalyticsParameterAttribute;
        // A name given in the attribute replaces the member's own: level is sent as level_id,
        // while category keeps its name. Property reads through the Item method instead of a
        // field.
        return A::Read(*this, A::Field("category", &PurchaseEvent::category),
                       A::Field("level", &PurchaseEvent::level, A("level_id")),
                       A::Field("big", &PurchaseEvent::big),
                       A::Field("price", &PurchaseEvent::price),
                       A::Property("Item", &PurchaseEvent::Item, A("item_name")),
                       A::Field("firstTime", &PurchaseEvent::firstTime, A("")));
    }
};

TEST_F(AnalyticsManagerTest, EventObjectsSendTheirTaggedMembersWithCurrentValues) {
    auto manager = Make(FakeAnswer::After(0));
    manager->Initialize(1);
    AdvanceTo(0.05);
    PurchaseEvent event;
    // Changed after construction to show that values are read when the event is logged: 6 is sent,
    // not the initial 4.
    event.level = 6;
    manager->PushScreen("shop");
    manager->LogEvent(event);
    EXPECT_EQ(_calls->back(),
              "event track_purchase category=dialog_shop level_id=6 big=5000000000 price=0.99 "
              "item_name=gem_pack firstTime=true screen=shop");
}

// --- the fan-out ---

TEST_F(AnalyticsManagerTest, MultiManagerPassesEveryCallToEveryItemInOrder) {
    // Each item gets its own list, so the two can be compared although their bridges answer at 0.5
    // and 3 seconds.
    auto second = std::make_shared<Calls>();
    auto first = std::make_shared<BaseAnalyticsManager>(
        std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(0.5), _calls));
    auto other = std::make_shared<BaseAnalyticsManager>(
        std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(3), second));
    Halvorin::MultiAnalyticsManager multi({first, other});

    auto init = multi.Initialize(2);
    multi.PushParameter("p", 1);
    multi.PushScreen("home");
    multi.LogEvent("one");
    multi.LogEvent("two", {{"x", 2.5}});
    PurchaseEvent event;
    multi.LogEvent(event);
    multi.LogAdRevenue(AdNetwork::AdMob, "admob", 0.1, "USD", AdFormat::AppOpen, "a");
    // The parameter is popped while both queues still wait, yet the expected lines contain p=1,
    // because it was joined when the events were logged.
    EXPECT_TRUE(multi.PopParameter("p"));
    EXPECT_FALSE(multi.PopParameter("p"));

    AdvanceTo(1.9);
    EXPECT_FALSE(init.IsDone()) << "waits for every item";
    // The first item is done at 0.5. The second has no answer until 3, so its limit of 2 ends the
    // common wait.
    AdvanceTo(2.05);
    EXPECT_TRUE(init.IsDone()) << "the second item's time limit ends the wait";
    // By now the second bridge has answered too and its queue has gone out.
    AdvanceTo(3.1);

    const Calls expected{"screen home", "event one p=1 screen=home",
                         "event two x=2.5 p=1 screen=home",
                         "event track_purchase category=dialog_shop level_id=4 big=5000000000 "
                         "price=0.99 item_name=gem_pack firstTime=true p=1 screen=home",
                         "revenue AdMob admob 0.1 USD AppOpen a p=1"};
    EXPECT_EQ(*_calls, expected);
    EXPECT_EQ(*second, expected);
}

TEST_F(AnalyticsManagerTest, MultiManagerPopsEveryItemAndAnswersWhetherAnyPopped) {
    auto a = std::make_shared<BaseAnalyticsManager>(
        std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(0), _calls));
    auto b = std::make_shared<BaseAnalyticsManager>(
        std::make_unique<FakeAnalyticsBridge>(FakeAnswer::After(0), _calls));
    Halvorin::MultiAnalyticsManager multi({a, b});
    // Filled directly and not through the multi manager, to give the items stacks of different
    // depth: one screen in the first, two in the second.
    a->PushScreen("a");
    b->PushScreen("b");
    b->PushScreen("b2");
    a->PushParameter("k", 1);
    b->PushParameter("k", 1);
    EXPECT_TRUE(multi.PopScreen());
    EXPECT_TRUE(multi.PopScreen()) << "the second item still had a screen";
    // Had the first pop stopped at the first item that succeeded, the second item would have lost
    // only \"b2\" by now and this would still find \"b\".
    EXPECT_FALSE(b->PopScreen()) << "every item was popped each time, not only the first";
    EXPECT_FALSE(multi.PopScreen());
    EXPECT_TRUE(multi.PopParameter("k"));
    // The same rule for parameters: the pop above removed \"k\" from both items, although the
    // first one had already succeeded.
    EXPECT_FALSE(b->PopParameter("k"));
    EXPECT_FALSE(multi.PopParameter("k"));
}

TEST(AnalyticsServices, ManagersAreFoundUnderTheAnalyticsServiceName) {
    Halvorin::ServiceLocator locator;
    locator.Provide(std::make_shared<Halvorin::ConsoleAnalyticsManager>());
    // The service name comes from the interface, not from the concrete class, so different
    // managers share one entry.
    EXPECT_EQ(locator.GetServiceName(Halvorin::Type::Of<Halvorin::ConsoleAnalyticsManager>()),
              "Halvorin.IAnalyticsManager");
    auto multi = std::make_shared<Halvorin::MultiAnalyticsManager>(
        std::vector<std::shared_ptr<Halvorin::IAnalyticsManager>>{});
    // Provided under the same name, so it takes the place of the console manager, and resolving
    // the interface gives this one. An empty item list is enough, as nothing is logged.
    locator.Provide(multi);
    EXPECT_EQ(locator.Resolve<Halvorin::IAnalyticsManager>().get(), multi.get());
}

}  // namespace
