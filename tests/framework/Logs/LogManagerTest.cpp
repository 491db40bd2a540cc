/*
 * Tests how log lines are built, held back and delivered, from the caller's source position to the
 * back end. The manager tests put a fake bridge with a chosen start-up time behind the manager,
 * log before and after it answers, and step the clock with AdvanceTo to see what reaches the
 * shared `_lines`. Errors, FastLog and the console managers are observed through LogCapture
 * instead, since their output goes to the engine's log. The last test covers how a log manager is
 * found as a service.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "framework/Analytics/ConsoleAnalyticsManager.h"
#include "framework/AsyncFixture.h"
#include "framework/FakeBridges.h"
#include "framework/Logs/BaseLogManager.h"
#include "framework/Logs/ConsoleLogManager.h"
#include "framework/Logs/FastLog.h"
#include "framework/Services/MemberName.h"
#include "framework/Services/ServiceLocator.h"

namespace {

using Halvorin::Internal::BaseLogManager;
using Lines = std::vector<std::string>;

TEST(LogLine, NamesFileLineAndCallerThenTheMessage) {
    struct Case {
        std::string message, member, path;
        int line;
        std::string expected;
    };
    const Case cases[] = {
        {"", "OnClickClaim", "/src/game/ui/UIHourlyGift.cpp", 121,
         "UIHourlyGift.cpp:121: OnClickClaim"},
        {"no ads", "F", "a/b/Source.cpp", 7, "Source.cpp:7: F: no ads"},
        {"x", "Run", "C:\\work\\Win.cpp", 3, "Win.cpp:3: Run: x"},
        {"bare", "Go", "Plain.cpp", 1, "Plain.cpp:1: Go: bare"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BaseLogManager::FormatLine(c.message, c.member, c.path, c.line), c.expected);
}

TEST(LogLine, MemberNameIsTheBareFunctionName) {
    struct Case {
        const char* signature;
        const char* expected;
    };
    // Several signatures would mislead a plain search for the first "(" or the last "::": a return
    // type with parentheses of its own, a "[with T = int]" ending, and operator(), whose name
    // contains parentheses. A lambda is named after the function around it, so the one in Start
    // gives "Start".
    const Case cases[] = {
        {"void App::UIHourlyGift::OnClickClaim()", "OnClickClaim"},
        {"int main()", "main"},
        {"std::function<void()> App::Factory::Make(int)", "Make"},
        {"T App::Store::Get(const std::string&) [with T = int]", "Get"},
        {"void App::UIHome::Start()::<lambda()>", "Start"},
        {"Engine::Task<void> App::UISplashScene::InitServices()", "InitServices"},
        {"bool App::Item::operator==(const App::Item&) const", "operator=="},
        {"void App::Clicker::operator()()", "operator()"},
        {"App::Ship::~Ship()", "~Ship"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Halvorin::Internal::MemberName::Of(c.signature), c.expected) << c.signature;
}

class LogManagerTest : public AsyncFixture {
protected:
    std::unique_ptr<BaseLogManager> Make(FakeAnswer answer) {
        auto bridge = std::make_unique<FakeLogBridge>(answer, _lines);
        // Taken before the move, which leaves `bridge` null. `_bridge` is valid only while the
        // manager that owns the bridge lives, and a second Make points it at the newer one.
        _bridge = bridge.get();
        return std::make_unique<BaseLogManager>(std::move(bridge));
    }
    std::shared_ptr<Lines> _lines = std::make_shared<Lines>();
    FakeLogBridge* _bridge = nullptr;
};

// Kept apart from the test body so that the caller's name in the line is its own. It returns the
// line number of its call, which spares the test a fixed number.
int ClickSomething(Halvorin::ILogManager& log) {
    // Must stay directly above the call, or the expected number no longer matches.
    const int line = __LINE__ + 1;
    log.Log();
    return line;
}

TEST_F(LogManagerTest, CallSiteFormNamesTheCaller) {
    auto manager = Make(FakeAnswer::After(0));
    manager->Initialize(1);
    // After(0) still goes through a delay, so the bridge has not necessarily answered until the
    // clock moves.
    AdvanceTo(0.05);
    const int clickLine = ClickSomething(*manager);
    const int line = __LINE__ + 1;
    manager->Log("shown");
    ASSERT_EQ(_lines->size(), 2u);
    EXPECT_EQ((*_lines)[0], "LogManagerTest.cpp:" + std::to_string(clickLine) + ": ClickSomething");
    // TEST_F places the test's code in a method called TestBody, and that is the caller the line
    // names.
    EXPECT_EQ((*_lines)[1], "LogManagerTest.cpp:" + std::to_string(line) + ": TestBody: shown");
}

TEST_F(LogManagerTest, LinesWaitForALateBridgeAndAreDroppedByARefusingOne) {
    auto late = Make(FakeAnswer::After(3));
    // Logged before Initialize is even called, and still expected to arrive.
    late->Log("a", "A", "f.cpp", 1);
    // The argument limits how long the caller waits, not how long the bridge may take. With 1
    // against the bridge's 3 seconds, the task is done at 1.05 while both lines are still held.
    auto lateInit = late->Initialize(1);
    late->Log("b", "B", "f.cpp", 2);
    AdvanceTo(1.05);
    EXPECT_TRUE(lateInit.IsDone());
    EXPECT_TRUE(_lines->empty());
    AdvanceTo(3.05);
    // The late answer releases the held lines in the order they were logged, including the one
    // from before Initialize.
    EXPECT_EQ(*_lines, (Lines{"f.cpp:1: A: a", "f.cpp:2: B: b"}));
    late->Log("c", "C", "f.cpp", 3);
    EXPECT_EQ(_lines->back(), "f.cpp:3: C: c");

    // Both managers write to the same vector, so it is emptied before the refusing one is tried.
    _lines->clear();
    auto refusing = Make(FakeAnswer::After(0.5, false));
    refusing->Log("queued", "Q", "f.cpp", 4);
    refusing->Initialize(1);
    AdvanceTo(4);
    refusing->Log("later", "L", "f.cpp", 5);
    EXPECT_TRUE(_lines->empty());
    // A refusal empties the queue, and the line logged afterwards is not queued either.
    EXPECT_EQ(refusing->PendingCount(), 0u);
}

TEST_F(LogManagerTest, ALineTheBackEndFailsOnIsLoggedAndTheRestStillGoInOrder) {
    auto manager = Make(FakeAnswer::After(1));
    // Set before the clock reaches 1 second, when the queue is sent to the bridge.
    _bridge->_failOn = "broken";
    manager->Log("a", "A", "f.cpp", 1);
    manager->Log("broken", "B", "f.cpp", 2);
    manager->Log("c", "C", "f.cpp", 3);
    manager->Initialize(5);
    // Begins before the step that sends the queue, so an error logged during that step is counted.
    Engine::LogCapture log;
    AdvanceTo(1.05);
    // The failing line is skipped rather than tried again, and it does not hold up the one behind
    // it.
    EXPECT_EQ(*_lines, (Lines{"f.cpp:1: A: a", "f.cpp:3: C: c"}));
    EXPECT_EQ(manager->PendingCount(), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("f.cpp:2: B: broken")) << "the error names the line";

    manager->Log("broken again", "D", "f.cpp", 4);  // straight through: not thrown at the caller
    manager->Log("e", "E", "f.cpp", 5);
    EXPECT_EQ(_lines->back(), "f.cpp:5: E: e");
    // One error from the queue and one from the direct line; "e" adds none.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
}

TEST(FastLogTest, PrintsTextUnchangedAtItsLevel) {
    Engine::LogCapture capture;
    Halvorin::FastLog::Info("score {0} of {total}");
    Halvorin::FastLog::Warn("w");
    Halvorin::FastLog::Error("e");
    Halvorin::FastLog::Debug("d {x}");
    ASSERT_EQ(capture.Lines().size(), 4u);
    // Braces in the text must not be taken for format fields, as there are no arguments to fill
    // them.
    EXPECT_EQ(capture.Lines()[0].message, "score {0} of {total}");
    EXPECT_EQ(capture.Lines()[0].level, Engine::LogLevel::Info);
    EXPECT_EQ(capture.Lines()[1].level, Engine::LogLevel::Warning);
    EXPECT_EQ(capture.Lines()[2].level, Engine::LogLevel::Error);
    EXPECT_EQ(capture.Lines()[3].message, "d {x}");
    // Each brace is doubled on its own, paired or not: one { becomes two, and the two } become
    // four.
    EXPECT_EQ(Halvorin::FastLog::SanityFormat("a{b}}c"), "a{{b}}}}c");
}

class ConsoleManagersTest : public AsyncFixture {};

TEST_F(ConsoleManagersTest, ConsoleManagersWriteTheirLinesAtInfoLevel) {
    Engine::LogCapture capture;
    Halvorin::ConsoleAnalyticsManager analytics;
    Halvorin::ConsoleLogManager log;
    auto a = analytics.Initialize(1);
    auto l = log.Initialize(1);
    // Done with no AdvanceTo at all, unlike the fakes, which wait for a delay first.
    EXPECT_TRUE(a.IsDone());
    EXPECT_TRUE(l.IsDone()) << "console back ends answer at once";

    analytics.PushScreen("home");
    analytics.LogEvent("track_click", {{"level", 3}, {"ok", true}, {"rate", 0.5}});
    analytics.PopScreen();
    analytics.LogAdRevenue(Halvorin::AdNetwork::AppLovin, "pangle", 0.0125, "USD",
                           Halvorin::AdFormat::RewardedInterstitial, "unit");
    log.Log("shown", "Show", "/x/UIShop.cpp", 12);

    std::vector<std::string> messages;
    for (const auto& line : capture.Lines()) {
        EXPECT_EQ(line.level, Engine::LogLevel::Info);
        messages.push_back(line.message);
    }
    // The event is logged between the push and the pop, so it carries the screen "home". Popping
    // the only screen writes an empty name. The revenue line leaves out the mediation network, the
    // currency and the ad unit.
    EXPECT_EQ(messages,
              (std::vector<std::string>{
                  "screen=home", "[track_click] [level=3] [ok=true] [rate=0.5] [screen=home]",
                  "screen=", "[network=pangle] revenue=0.0125 format=RewardedInterstitial",
                  "UIShop.cpp:12: Show: shown"}));
}

TEST(LogServices, LogManagersAreFoundUnderTheLogServiceName) {
    Halvorin::ServiceLocator locator;
    auto log = std::make_shared<Halvorin::ConsoleLogManager>();
    locator.Provide(log);
    // The name comes from the interface and not from the concrete class, so another log manager
    // can be found under the same name.
    EXPECT_EQ(locator.GetServiceName(Halvorin::Type::Of<Halvorin::ConsoleLogManager>()),
              "Halvorin.ILogManager");
    EXPECT_EQ(locator.Resolve<Halvorin::ILogManager>().get(), log.get());
}

}  // namespace
