/*
 * Checks the analytics and crash log bridges over the local services, from the call chosen for
 * each event to what happens when the start-up check is slow, fails or never answers. Some tests
 * use the analytics bridge directly, and its events reach the file with no check at all. Others go
 * through the managers, which hold what they are given until the shared check succeeds and then
 * write it in order. Time moves only when a test advances it, so delays in the settings are
 * compared with exact moments just before and after them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <string>
#include <vector>

#include "bridges/LocalServicesFixture.h"
#include "bridges/firebase/FirebaseAnalyticsBridge.h"
#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "bridges/firebase/FirebaseInitializer.h"
#include "bridges/firebase/FirebaseLogManager.h"
#include "bridges/firebase/LocalCrashlytics.h"
#include "bridges/firebase/LocalFirebaseAnalytics.h"
#include "framework/Analytics/MultiAnalyticsManager.h"

namespace {

using Halvorin::AdFormat;
using Halvorin::AdNetwork;
using Halvorin::AnalyticsParameters;
using Halvorin::LocalFirebaseAnalytics;
using Halvorin::LocalServiceSettings;
using Json = nlohmann::ordered_json;

class FirebaseBridgesTest : public LocalServicesFixture {
protected:
    // Reads what is in the file at the time of the call, so a test that advances the clock has to
    // ask again.
    std::vector<Json> Events() const { return ReadLines(LocalFirebaseAnalytics::FileName); }
};

// The parameter count and kinds choose the call; in a list every integer is 64-bit and every
// float a double.
TEST_F(FirebaseBridgesTest, EventsTakeTheCallTheirParametersNeed) {
    Install();
    Halvorin::Internal::FirebaseAnalyticsBridge bridge;
    struct Case {
        AnalyticsParameters parameters;
        Json expected;
    };
    // A single parameter picks a call by its kind, and a bool goes out as the int 1 or 0. A shift
    // of 40 gives 1099511627776, too large for 32 bits, so it needs the "long" call. Two or more
    // parameters go as one list. The floats 2.5 and 0.5 are exact in binary, so widening them to
    // double leaves them equal to the expected values.
    const std::vector<Case> cases = {
        {{}, {{"call", "event"}, {"event", "e"}}},
        {{{"level", 3}}, {{"call", "int"}, {"event", "e"}, {"params", {{"level", 3}}}}},
        {{{"ok", true}}, {{"call", "int"}, {"event", "e"}, {"params", {{"ok", 1}}}}},
        {{{"big", std::int64_t{1} << 40}},
         {{"call", "long"}, {"event", "e"}, {"params", {{"big", 1099511627776}}}}},
        {{{"f", 2.5f}}, {{"call", "double"}, {"event", "e"}, {"params", {{"f", 2.5}}}}},
        {{{"s", std::string("x")}}, {{"call", "string"}, {"event", "e"}, {"params", {{"s", "x"}}}}},
        {{{"level", 3}, {"ok", false}, {"f", 0.5f}, {"name", std::string("n")}},
         {{"call", "parameters"},
          {"event", "e"},
          {"params", {{"level", 3}, {"ok", 0}, {"f", 0.5}, {"name", "n"}}}}},
    };
    for (const Case& c : cases)
        bridge.LogEvent("e", c.parameters);
    const auto lines = Events();
    // Stops here on a wrong count, because the loop below indexes the lines by case.
    ASSERT_EQ(lines.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].expected) << "case " << i;
    // The list keeps the map's order.
    EXPECT_EQ(lines.back()["params"].begin().key(), "level");

    const auto traced = Traced("analytics");
    ASSERT_EQ(traced.size(), cases.size());
    EXPECT_EQ(traced[1]["name"], "e");
    // The trace keeps the same parameters as the file, next to the name of the backend that took
    // the event.
    EXPECT_EQ(traced[1]["params"], nlohmann::json({{"level", 3}}));
    EXPECT_EQ(traced[1]["backend"], "firebase");
}

TEST_F(FirebaseBridgesTest, ScreensAndAdImpressions) {
    Install();
    Halvorin::Internal::FirebaseAnalyticsBridge bridge;
    bridge.LogScreen(std::string("shop"));
    // A screen without a name is still a screen_view, but with no parameters rather than an empty
    // name.
    bridge.LogScreen(std::nullopt);
    bridge.LogAdRevenue(AdNetwork::AdMob, "admob", 0.5, "USD", AdFormat::Rewarded, "u1", {});
    // The "extra" parameter is not among the expected ones: the impression is compared whole and
    // holds just its six fields.
    bridge.LogAdRevenue(AdNetwork::AppLovin, "pangle", 0.012, "USD", AdFormat::RewardedInterstitial,
                        "u2", {{"extra", 1}});
    bridge.LogAdRevenue(AdNetwork::Mintegral, "m", 1, "EUR", AdFormat::AppOpen, "u3", {});

    const auto lines = Events();
    ASSERT_EQ(lines.size(), 4u) << "an AdMob-mediated impression is not sent";
    EXPECT_EQ(lines[0], (Json{{"call", "string"},
                              {"event", "screen_view"},
                              {"params", {{"screen_name", "shop"}}}}));
    EXPECT_EQ(lines[1], (Json{{"call", "event"}, {"event", "screen_view"}}));
    EXPECT_EQ(lines[2], (Json{{"call", "parameters"},
                              {"event", "ad_impression"},
                              {"params",
                               {{"ad_platform", "AppLovin"},
                                {"ad_source", "pangle"},
                                {"ad_unit", "u2"},
                                {"ad_format", "Rewarded Interstitial"},
                                {"value", 0.012},
                                {"currency", "USD"}}}}));
    // Mintegral has no platform name of its own in the event and is sent as "Others".
    EXPECT_EQ(lines[3]["params"]["ad_platform"], "Others");
    EXPECT_EQ(lines[3]["params"]["ad_format"], "App Open");
}

// The whole chain over the local service: three events before the start-up check answers at
// 2 s, with a 10 s limit, reach the file in order at 2 s.
TEST_F(FirebaseBridgesTest, EventsLoggedBeforeTheCheckAnswersAreWrittenInOrder) {
    auto settings = Settings();
    settings._firebase._delayMs = 2000;
    Install(settings);
    auto analytics = Halvorin::FirebaseAnalyticsManager::Builder().Build();
    // Logged even before Initialize is called, so the queue has to exist from the moment the
    // manager is built.
    analytics->LogEvent("one");
    analytics->LogEvent("two", {{"n", 2}});
    analytics->LogEvent("three");
    auto init = analytics->Initialize(10);
    // Just short of the 2 s answer and well within the 10 s limit: nothing may be written and the
    // task must still be waiting.
    AdvanceTo(1.9);
    EXPECT_FALSE(init.IsDone());
    EXPECT_TRUE(Events().empty());
    AdvanceTo(2.05);
    EXPECT_TRUE(init.IsDone());
    const auto lines = Events();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["event"], "one");
    EXPECT_EQ(lines[1]["event"], "two");
    EXPECT_EQ(lines[2]["event"], "three");
}

// Past the time limit the start-up goes on; a late check still switches the managers on.
TEST_F(FirebaseBridgesTest, LateCheckStillSwitchesBothManagersOn) {
    auto settings = Settings();
    // The check answers at 3 s while both managers wait for 1 s, so the limit runs out first.
    settings._firebase._delayMs = 3000;
    Install(settings);
    auto log = Halvorin::FirebaseLogManager::Builder().Build();
    auto analytics = Halvorin::FirebaseAnalyticsManager::Builder().Build();
    // A full path goes in, but the record expected below has just the file name:
    // "UISplashScene.cpp:40: InitServices: booting".
    log->Log("booting", "InitServices", "src/game/ui/UISplashScene.cpp", 40);
    analytics->LogEvent("boot");
    auto analyticsInit = analytics->Initialize(1);
    auto logInit = log->Initialize(1);
    AdvanceTo(1.05);
    EXPECT_TRUE(analyticsInit.IsDone());
    EXPECT_TRUE(logInit.IsDone());
    // A finished task only means that the wait is over. The state has three values: empty while no
    // answer has come, then true or false.
    EXPECT_FALSE(log->IsInitialized().has_value());
    AdvanceTo(3.05);
    EXPECT_EQ(log->IsInitialized(), std::optional<bool>(true));
    EXPECT_EQ(analytics->IsInitialized(), std::optional<bool>(true));
    // The message logged before Initialize was kept through the timeout and is written once the
    // late answer arrives.
    EXPECT_EQ(ReadLines(Halvorin::LocalCrashlytics::FileName),
              (std::vector<Json>{{{"message", "UISplashScene.cpp:40: InitServices: booting"}}}));
    EXPECT_EQ(Events().size(), 1u);
    EXPECT_TRUE(Halvorin::LocalServices::Crashlytics()->ReportUncaughtExceptionsAsFatal());

    const auto crashTrace = Traced("log");
    ASSERT_FALSE(crashTrace.empty());
    EXPECT_EQ(crashTrace.back()["name"], "info");
    EXPECT_EQ(crashTrace.back()["message"], "UISplashScene.cpp:40: InitServices: booting");
}

// A check that fails, or never answers, keeps everything away from the services.
TEST_F(FirebaseBridgesTest, FailedOrSilentCheckKeepsTheServicesOff) {
    struct Case {
        LocalServiceSettings::Answer answer;
        std::optional<bool> state;
    };
    // An error settles the state as false; silence leaves it empty, even after the time limit.
    for (const Case c : {Case{LocalServiceSettings::Answer::Error, false},
                         Case{LocalServiceSettings::Answer::Never, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.answer));
        FreshCase();
        auto settings = Settings();
        settings._firebase = {c.answer, 100};
        Install(settings);
        Engine::LogCapture capture;
        auto analytics = Halvorin::FirebaseAnalyticsManager::Builder().Build();
        auto log = Halvorin::FirebaseLogManager::Builder().Build();
        analytics->LogEvent("queued");
        log->Log("queued", "F", "f.cpp", 1);
        analytics->Initialize(1);
        log->Initialize(1);
        // Past both the 100 ms answer and the 1 s limit, so "later" is logged after the outcome
        // and "queued" before it. Neither may reach a file.
        AdvanceTo(2);
        analytics->LogEvent("later");
        EXPECT_EQ(analytics->IsInitialized(), c.state);
        EXPECT_EQ(log->IsInitialized(), c.state);
        EXPECT_TRUE(Events().empty());
        EXPECT_TRUE(ReadLines(Halvorin::LocalCrashlytics::FileName).empty());
        // Two managers wait on the check, but its failure gives one error line, not two. Running
        // out of time logs no error.
        EXPECT_EQ(capture.Count(Engine::LogLevel::Error),
                  c.answer == LocalServiceSettings::Answer::Error ? 1 : 0)
            << "one shared check, reported once";
    }
}

TEST_F(FirebaseBridgesTest, EveryBridgeSharesOneCheck) {
    auto settings = Settings();
    settings._firebase._delayMs = 500;
    Install(settings);
    auto first = Halvorin::FirebaseInitializer::Initialize();
    auto second = Halvorin::FirebaseInitializer::Initialize();
    // One advance past the 500 ms delay has to finish both tasks.
    AdvanceTo(0.6);
    ASSERT_TRUE(first.IsDone());
    EXPECT_TRUE(second.IsDone());
    EXPECT_TRUE(first.Result());
    // Installing the services anew starts a new check.
    settings._firebase._answer = LocalServiceSettings::Answer::Error;
    Install(settings);
    auto third = Halvorin::FirebaseInitializer::Initialize();
    // The third check starts at 0.6 s and answers at about 1.1 s. Had the first result been kept,
    // this task would be true.
    AdvanceTo(1.2);
    ASSERT_TRUE(third.IsDone());
    EXPECT_FALSE(third.Result());
}

// A data folder that cannot hold the file: one error naming it, and the game goes on.
TEST_F(FirebaseBridgesTest, UnwritableFileIsReportedOnce) {
    const std::string blocked = PathOf("not-a-folder");
    // The data folder's path is taken by an ordinary file, so no file can be created beneath it.
    WriteFile("not-a-folder", "a file where the data folder should be");
    auto settings = Settings();
    settings._dataDir = blocked;
    Install(settings);
    Engine::LogCapture capture;
    Halvorin::Internal::FirebaseAnalyticsBridge bridge;
    bridge.LogEvent("a", {});
    bridge.LogEvent("b", {});
    // Two events fail to be written, but only the first failure is logged; a game sending many
    // events would otherwise flood its log.
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(blocked));
    EXPECT_EQ(Traced("analytics").size(), 2u) << "the trace still sees every call";
}

// A FIFO where the events file goes would hold the game at its first event; it is refused.
TEST_F(FirebaseBridgesTest, AnEventsFileThatIsNoFileIsReportedOnceAndNeverOpened) {
    // The FIFO must be in place before the first event. Opening one for writing normally blocks
    // until something opens it for reading, and nothing here does.
    ASSERT_EQ(mkfifo(PathOf(Halvorin::LocalFirebaseAnalytics::FileName).c_str(), 0600), 0);
    Install();
    Engine::LogCapture capture;
    Halvorin::Internal::FirebaseAnalyticsBridge bridge;
    bridge.LogEvent("a", {});
    bridge.LogEvent("b", {});
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains("it is a FIFO, not a file"));
}

}  // namespace
