/*
 * Runs the attribution analytics manager against the local service and checks the JSON lines that
 * service writes. Apart from the builder check, the tests install the services, build a manager
 * with a key, initialize it and log through it, then compare the records in file order. A start
 * that works is itself a record, so the events follow it in the file; a start that fails leaves
 * only the events. Failures of the start do not come back through the initialize task but through
 * the fixture's list of unobserved errors, once time has been advanced past the delay.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridges/LocalServicesFixture.h"
#include "bridges/appsflyer/AppsFlyerBridge.h"
#include "bridges/appsflyer/AppsFlyerManager.h"
#include "bridges/appsflyer/LocalAppsFlyer.h"
#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "bridges/firebase/LocalFirebaseAnalytics.h"
#include "framework/Analytics/MultiAnalyticsManager.h"

namespace {

using Halvorin::AdFormat;
using Halvorin::AdNetwork;
using Halvorin::LocalAppsFlyer;
using Halvorin::LocalServiceSettings;
using Json = nlohmann::ordered_json;

// Well formed, and made up for the tests: the real key is a setting of the build.
constexpr const char* Key = "Zx8Yw7Vu6Ts5Rq4Po3Nm2";

class AppsFlyerBridgeTest : public LocalServicesFixture {
protected:
    // The key defaults to the well-formed one, so a test names a key only when the key itself
    // matters. The result is held as the base type, which is also what lets it join other managers
    // in one list.
    std::shared_ptr<Halvorin::Internal::BaseAnalyticsManager> Build(const std::string& key = Key) {
        return Halvorin::AppsFlyerManager::Builder().SetDevKey(key).SetAppId("app.id").Build();
    }
    std::vector<Json> Records() const { return ReadLines(LocalAppsFlyer::FileName); }
};

TEST_F(AppsFlyerBridgeTest, StartsAtOnceAndSendsEveryValueAsText) {
    // A language that writes decimal commas must not change what is sent.
    const std::string previousLocale = std::setlocale(LC_ALL, nullptr);
    // setlocale returns null and leaves the locale as it was when the named one is not installed,
    // so the test still runs, only without the comma. The earlier name was copied into a string
    // because a later setlocale call may overwrite the text it returned.
    const bool commaLocale = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
    Install();
    auto manager = Build();
    auto init = manager->Initialize(1);
    EXPECT_TRUE(init.IsDone()) << "the bridge does not wait for the start";
    manager->PushScreen("home");
    // One value of each kind. The big one does not fit in 32 bits, and under a comma locale 2.5
    // would come out as "2,5" from a formatter that follows the locale.
    manager->LogEvent("track_click", {{"ok", true},
                                      {"no", false},
                                      {"level", 12},
                                      {"big", std::int64_t{-9000000000}},
                                      {"f", 2.5f},
                                      {"d", 0.1},
                                      {"s", std::string("x y")}});
    manager->LogEvent("plain");
    // With the screen popped, "bare" has no values at all, while "plain" before it still carries
    // "home".
    manager->PopScreen();
    manager->LogEvent("bare");
    // The locale belongs to the whole process, so it is put back before the first ASSERT, which
    // could leave the test early and pass the commas on to later tests.
    std::setlocale(LC_ALL, previousLocale.c_str());
    if (!commaLocale) std::printf("(no decimal-comma locale installed; ran in \"C\")\n");

    const auto records = Records();
    ASSERT_EQ(records.size(), 4u) << "start, three events; screens are not tracked";
    EXPECT_EQ(records[0]["call"], "start");
    EXPECT_EQ(records[0]["appId"], "app.id");
    EXPECT_EQ(records[0]["isDebug"], false);
    EXPECT_EQ(records[0]["adRevenue"], true);
    // This JSON type keeps insertion order and compares in order, so the check also fixes the
    // sequence: the event's own values first, the screen last.
    EXPECT_EQ(records[1], (Json{{"call", "event"},
                                {"event", "track_click"},
                                {"values",
                                 {{"ok", "1"},
                                  {"no", "0"},
                                  {"level", "12"},
                                  {"big", "-9000000000"},
                                  {"f", "2.5"},
                                  {"d", "0.1"},
                                  {"s", "x y"},
                                  {"screen", "home"}}}}));
    EXPECT_EQ(records[2],
              (Json{{"call", "event"}, {"event", "plain"}, {"values", {{"screen", "home"}}}}));
    EXPECT_EQ(records[3], (Json{{"call", "event"}, {"event", "bare"}, {"values", Json::object()}}));
    EXPECT_TRUE(Halvorin::LocalServices::AppsFlyer()->IsStarted());
}

TEST_F(AppsFlyerBridgeTest, AdRevenueCarriesTheNetworkCodeAndKeepsItsOwnUnit) {
    Install();
    auto manager = Build();
    manager->Initialize(1);
    // This global parameter has the same name as the ad's own unit field. The expected records
    // hold "own-unit", so the ad's value wins, while "session" has no rival and is added as the
    // text "4".
    manager->PushParameter("ad_unit", std::string("global-unit"));
    manager->PushParameter("session", 4);
    struct Case {
        AdNetwork network;
        int code;
    };
    // The codes are written out as numbers, so a change to the mapping from network to code fails
    // here.
    const Case cases[] = {{AdNetwork::AdMob, 1},
                          {AdNetwork::IronSource, 2},
                          {AdNetwork::AppLovin, 3},
                          {AdNetwork::Pangle, 12}};
    for (const Case& c : cases)
        manager->LogAdRevenue(c.network, "net", 0.25, "USD", AdFormat::Interstitial, "own-unit");

    const auto records = Records();
    // The start takes record 0, so case i is record i + 1 and four cases make five records.
    ASSERT_EQ(records.size(), 1 + std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Json& r = records[i + 1];
        EXPECT_EQ(r["call"], "ad_revenue");
        EXPECT_EQ(r["mediationNetwork"], cases[i].code);
        EXPECT_EQ(r["monetizationNetwork"], "net");
        EXPECT_EQ(r["revenue"], 0.25);
        EXPECT_EQ(r["currency"], "USD");
        EXPECT_EQ(r["additional"],
                  (Json{{"ad_type", "Interstitial"}, {"ad_unit", "own-unit"}, {"session", "4"}}));
    }
    const auto traced = Traced("analytics");
    ASSERT_FALSE(traced.empty());
    EXPECT_EQ(traced.back()["name"], "ad_revenue");
    EXPECT_EQ(traced.back()["backend"], "attribution");
}

TEST_F(AppsFlyerBridgeTest, BuildingWithoutADeveloperKeyFails) {
    try {
        Halvorin::AppsFlyerManager::Builder().SetAppId("app.id").Build();
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        // An exception of another type would pass this handler by and fail the test as well, so
        // both the type and the exact text are fixed.
        EXPECT_STREQ(e.what(), "DevKey is null");
    }
}

// The key reaches no file, log line or trace line, whether the start works or is refused.
TEST_F(AppsFlyerBridgeTest, TheDeveloperKeyIsNeverWrittenAnywhere) {
    // The second key is one the start refuses. It contains the whole first key, so the searches
    // below for Key and its opening characters cover both passes.
    for (const std::string& key : {std::string(Key), std::string("short-") + Key}) {
        FreshCase();
        auto settings = Settings();
        settings._attribution._delayMs = 200;
        settings._attributionDevKey = key;
        Install(settings);
        // Capturing begins before the managers are built, so lines logged while building and
        // starting are searched too.
        Engine::LogCapture capture;
        auto analytics = Halvorin::FirebaseAnalyticsManager::Builder().Build();
        auto attribution = Build(Halvorin::LocalServices::Settings()._attributionDevKey);
        Halvorin::MultiAnalyticsManager multi({analytics, attribution});
        multi.Initialize(1);
        multi.LogEvent("level_start", {{"level", 1}});
        // Well past the 200 ms delay, so the start has either worked or been refused by the time
        // the output is gathered.
        AdvanceTo(1.5);

        const bool wellFormed = key == Key;
        EXPECT_EQ(Halvorin::LocalServices::AppsFlyer()->IsStarted(), wellFormed);
        EXPECT_EQ(_unobserved.size(), wellFormed ? 0u : 1u) << "a refused start is reported";
        std::string everything = ReadFile(LocalAppsFlyer::FileName) +
                                 ReadFile(Halvorin::LocalFirebaseAnalytics::FileName);
        for (const auto& line : capture.Lines())
            everything += line.message + "\n";
        for (const auto& line : _trace)
            everything += line.dump() + "\n";
        for (const auto& error : _unobserved)
            everything += error + "\n";
        // Shows that output was really collected; without it the two searches below would also
        // pass on an empty text.
        EXPECT_NE(everything.find("level_start"), std::string::npos);
        EXPECT_EQ(everything.find(Key), std::string::npos);
        // Ten characters are enough to catch a key that was cut short before being written.
        EXPECT_EQ(everything.find(std::string(Key).substr(0, 10)), std::string::npos);
    }
}

TEST_F(AppsFlyerBridgeTest, StartThatFailsByTheSettingsIsReportedAndEventsStillRecorded) {
    auto settings = Settings();
    settings._attribution = {LocalServiceSettings::Answer::Error, 100};
    Install(settings);
    auto manager = Build();
    // Initialize is done before the start has failed, so the failure at 100 ms can only be seen
    // after the clock moves to 0.2 s.
    EXPECT_TRUE(manager->Initialize(1).IsDone());
    manager->LogEvent("e");
    AdvanceTo(0.2);
    ASSERT_EQ(_unobserved.size(), 1u);
    EXPECT_NE(_unobserved[0].find("attribution start"), std::string::npos);
    EXPECT_FALSE(Halvorin::LocalServices::AppsFlyer()->IsStarted());
    // The event is the only record: a failed start writes no "start" line, yet does not hold
    // events back.
    ASSERT_EQ(Records().size(), 1u);
    EXPECT_EQ(Records()[0]["event"], "e");
}

}  // namespace
