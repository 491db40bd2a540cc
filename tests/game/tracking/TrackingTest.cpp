/*
 * Checks that play events and conversion milestones reach the analytics service with the right
 * names, fields and order, and that their counters survive saving, loading and damage. Tests built
 * on the shared fixture call the static ManagerFirebase and ManagerConversion functions, then read
 * the result from the recorded event names, the local analytics file, the log or the key-value
 * store. ManagerConversion::Data is shared static state, so a test that expects exact counts first
 * starts the game, loads stored text or resets the record. Starting the game can itself send
 * events, which is why tests clear the recorded ones before the part they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <stdexcept>

#include "bridges/firebase/LocalFirebaseAnalytics.h"
#include "game/ProgressFixture.h"
#include "game/tracking/ManagerConversion.h"
#include "game/tracking/ManagerFirebase.h"
#include "game/tracking/TrackAppOpen.h"

using namespace App;
using GameTest::kStartTime;
using ::testing::ElementsAre;

namespace {

using TrackingTest = GameTest::ProgressFixture;

// Parses each line as a JSON document of its own. ordered_json keeps members in file order, so
// comparing two values also compares field order. A missing file gives an empty list, while a
// malformed line throws and fails the test.
std::vector<nlohmann::ordered_json> JsonLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<nlohmann::ordered_json> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(nlohmann::ordered_json::parse(line));
    return lines;
}

// A tracking service that fails, as a broken back end might.
struct ThrowingAnalytics final : IFirebaseAnalytics {
    // The failing-service test looks for this text in the log, so the two must change together.
    void LogEvent(const std::string&) override { throw std::runtime_error("back end down"); }
    void LogEvent(const std::string&, Halvorin::AnalyticsParameters&) override {
        throw std::runtime_error("back end down");
    }
    void LogEvent(const Halvorin::IAnalyticsEvent&) override {
        throw std::runtime_error("back end down");
    }
};

}  // namespace

// Must stand outside the unnamed namespace, since a specialization has to be declared in a
// namespace that encloses its template, and ahead of the Provide call that passes this type.
template <>
struct Halvorin::Implements<ThrowingAnalytics> : Interfaces<IFirebaseAnalytics> {};

TEST_F(TrackingTest, EveryRecordReachesTheFirebaseFileWithItsFieldNamesAndLabelNames) {
    Start();
    using namespace Track;
    // Pairs a tracking call with the record it must produce. The expected text may wrap over
    // several source lines because parsing ignores white space between tokens.
    struct Case {
        std::function<void()> track;
        const char* line;
    };
    const Case cases[] = {
        {[] { ManagerFirebase::TrackPlay(Category::scene_playing, 3, LevelResult::level_start); },
         R"({"call":"parameters","event":"track_play","params":{"category":"scene_playing",
             "level":3,"level_result":"level_start"}})"},
        {[] { ManagerFirebase::TrackClick(Category::dialog_lucky_wheel, 2, "spin"); },
         R"({"call":"parameters","event":"track_click","params":{"category":"dialog_lucky_wheel",
             "level":2,"button_name":"spin"}})"},
        {[] {
             ManagerFirebase::TrackSoftCurrency(Category::dialog_daily_gift, 1, SinkType::sink_free,
                                                SourceType::source_not_set, 1);
         },
         R"({"call":"parameters","event":"track_soft_currency","params":{
             "category":"dialog_daily_gift","level":1,"sink_type":"sink_free",
             "source_type":"source_not_set","value":1}})"},
        {[] {
             // The game's booster is first converted to its tracking label, and the two are
             // spelled differently: BoosterBom goes in and "BoosterBomb" is recorded.
             ManagerFirebase::TrackBooster(Category::dialog_gift, 4,
                                           BoosterResult::booster_rewarded,
                                           ManagerFirebase::GetBoosterPack(Booster::BoosterBom), 8);
         },
         R"({"call":"parameters","event":"track_booster","params":{"category":"dialog_gift",
             "level":4,"booster_result":"booster_rewarded","booster_name":"BoosterBomb",
             "value":8}})"},
        {[] {
             ManagerFirebase::TrackUpgrade(Category::dialog_upgrade_ship, 5, UpgradeName::Power,
                                           ShipType::Thunder, 7, 1);
         },
         R"({"call":"parameters","event":"track_upgrade","params":{
             "category":"dialog_upgrade_ship","level":5,"upgrade_name":"Power","ship":"Thunder",
             "level_upgrade":7,"value":1}})"},
        {[] {
             // The call takes the result before the format, but the record holds ad_format before
             // ad_result, and the comparison is sensitive to that order.
             ManagerFirebase::TrackWatch(Category::scene_win_lose, 6, AdResult::watch_done,
                                         AdFormat::rewarded_interstitial);
         },
         R"({"call":"parameters","event":"track_watch","params":{"category":"scene_win_lose",
             "level":6,"ad_format":"rewarded_interstitial","ad_result":"watch_done"}})"},
        {[] { ManagerFirebase::TrackConversion("conversion_scene_home"); },
         R"({"call":"event","event":"conversion_scene_home"})"},
    };
    // All calls run before the file is read, so line i of the file belongs to case i.
    for (const Case& c : cases)
        c.track();
    Frames(2);
    const auto lines = JsonLines((dir / Halvorin::LocalFirebaseAnalytics::FileName).string());
    // A fatal check, because the loop below indexes cases by the number of lines read and would
    // run past the array if there were more.
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], nlohmann::ordered_json::parse(cases[i].line)) << i;
}

TEST_F(TrackingTest, LabelsAreSentByTheirOwnNamesWithNoValueLeftUnnamed) {
    std::set<std::string_view> categories;
    // Relies on the labels being numbered from 0 without gaps and on dialog_promotion being the
    // last. A label added after it needs a new bound here and a new count below.
    for (int i = 0; i <= static_cast<int>(Track::Category::dialog_promotion); ++i)
        categories.insert(Track::NameOf(static_cast<Track::Category>(i)));
    // Two labels sharing a name would collapse into one set entry and lower this count.
    EXPECT_EQ(categories.size(), 26u);
    EXPECT_FALSE(categories.contains(""));
    EXPECT_EQ(Track::NameOf(Track::Category::dialog_promotion), "dialog_promotion");
    EXPECT_EQ(Track::NameOf(Track::Category::top_asset), "top_asset");
    EXPECT_EQ(Track::NameOf(Track::SourceType::source_not_set), "source_not_set");
    EXPECT_EQ(Track::NameOf(Track::SinkType::sink_not_set), "sink_not_set");
    EXPECT_EQ(Track::NameOf(Track::AdResult::watch_ads_no_internet), "watch_ads_no_internet");
    EXPECT_EQ(Track::NameOf(Track::LevelResult::level_restart), "level_restart");
    EXPECT_EQ(Track::NameOf(Track::BoosterName::NotSet), "NotSet");
    EXPECT_EQ(Track::NameOf(Track::BoosterResult::booster_rewarded), "booster_rewarded");
    EXPECT_EQ(Track::NameOf(Track::UpgradeName::Power), "Power");
}

TEST_F(TrackingTest, BoosterPacksAndWordsNameEveryBooster) {
    const std::pair<Booster, const char*> words[] = {
        {Booster::BoosterBullet, "bullet"}, {Booster::BoosterSuper, "super"},
        {Booster::BoosterBom, "bomb"},      {Booster::BoosterSlow, "slow"},
        {Booster::BoosterShield, "shield"}, {Booster::BoosterHeart, "heart"}};
    for (const auto& [booster, word] : words) {
        EXPECT_EQ(ManagerConversion::BoosterWord(booster), word);
        EXPECT_NE(ManagerFirebase::GetBoosterPack(booster), Track::BoosterName::NotSet);
    }
    // The value 9 belongs to none of the six boosters above, and must fall back to NotSet instead
    // of borrowing a neighbour's label.
    EXPECT_EQ(ManagerFirebase::GetBoosterPack(static_cast<Booster>(9)), Track::BoosterName::NotSet);
}

TEST_F(TrackingTest, WithoutTheServiceEventsGoNowhereWithOneErrorAndAFailingOneStopsNoCaller) {
    // The counters are static, so they are reset here to make the expected count of exactly 1 hold
    // whichever tests ran before.
    ManagerConversion::Data = ConversionData();
    Halvorin::ServiceLocator empty;
    Engine::LogCapture log;
    ManagerFirebase::Resolve(Halvorin::ServiceLocator::Instance());  // found: nothing reported
    // Even an empty locator must yield a usable object, so callers can log without a null check.
    auto none = ManagerFirebase::Resolve(empty);
    ASSERT_NE(none, nullptr);
    none->LogEvent("goes nowhere");
    // A second lookup in the empty locator, so the count of 1 below shows that the error is not
    // repeated.
    ManagerFirebase::Resolve(empty);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("IFirebaseAnalytics"));

    log.Clear();
    Halvorin::ServiceLocator::Instance().Provide(std::make_shared<ThrowingAnalytics>());
    EXPECT_NO_THROW(ManagerFirebase::TrackClick(Track::Category::scene_menu, 1, "play"));
    EXPECT_NO_THROW(ManagerConversion::TrackWatchAd());
    EXPECT_EQ(ManagerConversion::Data.NumWatchAd, 1) << "the milestone still counts";
    // The log line must carry both the event's name and the text of the caught exception.
    EXPECT_TRUE(log.Contains("Tracking \"track_click\" failed: back end down"));
}

TEST_F(TrackingTest, TheThirdWatchedAdIsAMilestoneAndTheEleventhIsNot) {
    Start();
    events.clear();
    std::vector<std::vector<std::string>> sent;
    // Clearing after each call keeps its events apart: sent[n - 1] holds what the nth ad sent, so
    // sent[2] is the third ad and sent[10] the eleventh.
    for (int n = 1; n <= 11; ++n) {
        ManagerConversion::TrackWatchAd();
        sent.push_back(EventNames());
        events.clear();
    }
    EXPECT_THAT(sent[2], ElementsAre("conversion_watched_ad", "conversion_watched_ad_3_times"));
    EXPECT_THAT(sent[9], ElementsAre("conversion_watched_ad", "conversion_watched_ad_10_times"));
    EXPECT_THAT(sent[10], ElementsAre("conversion_watched_ad"));
    const auto saved = nlohmann::json::parse(store->GetString(ManagerConversion::kSavedKey));
    EXPECT_EQ(saved["NumWatchAd"], 11) << "saved after every count";
}

TEST_F(TrackingTest, TheCountersLoadAsStoredMigrateFromTheOlderKeysAndSurviveDamage) {
    // Never saved ("{}"): the older integer keys, stored as JSON at once.
    store->SetString(ManagerConversion::kSavedKey, "{}");
    // Two different values, so that counters swapped during migration would show.
    store->SetInt("conversion_watch_ad_n_times", 4);
    store->SetInt("conversion_app_open_n_times_in_first_d3", 6);
    ManagerConversion::Load();
    EXPECT_EQ(ManagerConversion::Data.NumWatchAd, 4);
    EXPECT_EQ(ManagerConversion::Data.NumOpenAppIn3Day, 6);
    // The key is spelled out here, while the test wrote through kSavedKey, which pins the constant
    // to this text. Changing it would leave existing saves unread.
    const auto migrated = nlohmann::ordered_json::parse(store->GetString("conversion_manager"));
    EXPECT_EQ(migrated["NumWatchAd"], 4);
    std::vector<std::string> order;
    for (auto it = migrated.begin(); it != migrated.end(); ++it)
        order.push_back(it.key());
    EXPECT_EQ(order.size(), 17u);
    EXPECT_EQ(order[11], "TimePoint") << "members in the record's order";

    // The expected result of one load. Errors are counted per load and not per member: the row
    // with "many" and -5 has two unusable values but expects one error.
    struct Case {
        const char* stored;
        int errors;
        int numWatchAd;
        std::int64_t timePoint;
    };
    // The numbers probe different limits: 4102444800 fits only a 64-bit time, 1e400 is beyond a
    // double, 3e9 is beyond a 32-bit int, and 18446744073709551615 is beyond a signed 64-bit
    // integer.
    const Case cases[] = {
        {R"({"NumWatchAd": 2, "TimePoint": 4102444800, "Extra": true})", 0, 2, 4102444800},
        {R"({"NumClickAd": 1})", 0, 0, 0},  // missing counters read 0
        {R"({"NumWatchAd": "many", "TimePoint": -5})", 1, 0, 0},
        {"{\"NumWatchAd\": 3", 1, 0, 0},  // cut short
        {"[1, 2]", 1, 0, 0},
        {R"({"NumWatchAd": 1e400})", 1, 0, 0},
        {R"({"NumWatchAd": 3e9, "TimePoint": 18446744073709551615})", 1, 0, 0},
    };
    // A counter nested past any bound: once quoted whole, it overflowed the stack.
    const std::string deep =
        R"({"NumWatchAd": )" + std::string(100000, '[') + std::string(100000, ']') + "}";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        store->SetString(ManagerConversion::kSavedKey, c.stored);
        // A fresh capture per row, so errors from earlier rows are not counted.
        Engine::LogCapture log;
        ManagerConversion::Load();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors);
        EXPECT_EQ(ManagerConversion::Data.NumWatchAd, c.numWatchAd);
        EXPECT_EQ(ManagerConversion::Data.TimePoint, c.timePoint);
        // The older key was given 6 above, so 0 shows that stored text, even when damaged, does
        // not bring the older value back.
        EXPECT_EQ(ManagerConversion::Data.NumOpenAppIn3Day, 0) << "no migration";
    }
    store->SetString(ManagerConversion::kSavedKey, deep);
    Engine::LogCapture log;
    ManagerConversion::Load();
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    // The stored text holds 200000 brackets, so this bound proves that the message does not quote
    // it whole.
    EXPECT_LT(log.Lines()[0].message.size(), 500u);
    EXPECT_EQ(ManagerConversion::Data.NumWatchAd, 0);
}

TEST_F(TrackingTest, AppStartsOverTheFirstThreeDaysReachTheirMilestones) {
    // Starts on install days 0, 0, 1, 1 and 2.
    const std::int64_t days[] = {0, 0, 1, 1, 2};
    std::vector<std::vector<std::string>> sent;
    for (std::int64_t day : days) {
        // Every start falls an hour into its day, so later starts lie exact multiples of 86400
        // seconds after the first.
        Engine::WallClock::Set(kStartTime + day * 86400 + 3600);
        events.clear();
        // Only the first pass has no world yet. Later ones restart, which must carry the counters
        // over.
        world ? Restart() : Start();
        sent.push_back(EventNames());
    }
    EXPECT_EQ(ManagerConversion::Data.TimePoint, kStartTime + 3600) << "set on the first start";
    EXPECT_TRUE(sent[0].empty());
    EXPECT_THAT(sent[1], ElementsAre("conversion_app_open_2_times_in_d1"));
    EXPECT_TRUE(sent[2].empty());
    EXPECT_THAT(sent[3], ElementsAre("conversion_app_open_2_times_in_d2"));
    // The fifth start in total, 2 + 2 + 1, reaches both five-start milestones at once, and their
    // order is checked too.
    EXPECT_THAT(sent[4], ElementsAre("conversion_app_open_5_times_in_first_d2",
                                     "conversion_app_open_5_times_in_first_d3"));
    EXPECT_EQ(ManagerConversion::Data.NumOpenAppInDay1, 2);
    EXPECT_EQ(ManagerConversion::Data.NumOpenAppInDay2, 2);
    EXPECT_EQ(ManagerConversion::Data.NumOpenAppInDay3, 1);

    // Three days after install: nothing, and no play time either.
    Engine::WallClock::Set(kStartTime + 3 * 86400 + 3600);
    // This start is exactly 259200 seconds after TimePoint, so it tests the very edge of the
    // three-day window.
    events.clear();
    Restart();
    auto* tracker = world->FindObjectOfType<TrackAppOpen>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_FALSE(tracker->Enabled());
    // 700 frames of one second pass the 600 seconds of the first play milestone, so a tracker
    // still counting would send an event.
    GameTest::RunFrames(*world, 700, 1.0f);
    EXPECT_TRUE(EventNames().empty());
    // Still 5, so the start on the fourth day was not counted.
    EXPECT_EQ(ManagerConversion::Data.NumOpenAppIn3Day, 5);
}

TEST_F(TrackingTest, ThirtyOneMinutesOfPlayReportEachMilestoneOnceInOrder) {
    Start();
    events.clear();
    // Paused time does not count.
    world->time().timeScale = 0;
    // At normal speed these 700 seconds would reach the ten-minute milestone.
    GameTest::RunFrames(*world, 700, 1.0f);
    EXPECT_TRUE(EventNames().empty());
    world->time().timeScale = 1;
    // 31 * 60 * 4 = 7440 frames of 0.25 seconds make 1860 seconds, one minute past the last
    // milestone. The exact list below would also expose a milestone sent twice.
    GameTest::RunFrames(*world, 31 * 60 * 4, 0.25f);
    EXPECT_THAT(EventNames(), ElementsAre("conversion_play_10_min", "conversion_play_15_min",
                                          "conversion_play_20_min", "conversion_play_25_min",
                                          "conversion_play_30_min"));
}
