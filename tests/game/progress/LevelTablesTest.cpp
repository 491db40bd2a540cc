/*
 * Tests the two per-level JSON tables: rewards, looked up by level number, and stars, saved as an
 * object keyed by level. Both parsers get damaged input and must still return a table. The reward
 * parser reports through the error log, while the star parser returns its problems as text next to
 * an ok flag. A bad entry costs only its own value or place, but text that cannot be read as a
 * whole gives an empty table.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "game/progress/AllLevelData.h"
#include "game/progress/AllLevelStar.h"

using namespace App;

TEST(AllLevelData, ParsesRewardsInLevelOrderAndReportsDamagedEntriesInPlace) {
    Engine::LogCapture log;
    const auto data = AllLevelData::Parse(
        R"({"rewards":[{"level":1,"amount":100},{"level":2,"amount":"lots"},{"level":3,"amount":300}]})",
        "Json/Data");
    ASSERT_EQ(data.rewards.size(), 3u);
    EXPECT_EQ(data.RewardOf(1)->amount, 100);
    EXPECT_EQ(data.RewardOf(2)->amount, 0) << "a damaged entry keeps its place";
    EXPECT_EQ(data.RewardOf(3)->amount, 300) << "so level 3 still gets its own reward";
    // Levels count from 1, so both 0 and one past the last entry give null, and callers have to
    // check for it.
    EXPECT_EQ(data.RewardOf(0), nullptr);
    EXPECT_EQ(data.RewardOf(4), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Json/Data: rewards[1].amount"));
}

TEST(AllLevelData, OversizedAndWrongNumbersAreNamedAndTheEntryKeepsItsPlace) {
    Engine::LogCapture log;
    const auto data = AllLevelData::Parse(
        R"({"rewards":[{"amount":3e9},{"amount":1e300},{"level":1e20,"amount":5},{"amount":2.5}]})",
        "Json/Data.json");
    ASSERT_EQ(data.rewards.size(), 4u);
    // These entries have no level and are found by position. 3e9 does not fit an int, so the
    // amount reads as 0.
    EXPECT_EQ(data.RewardOf(1)->amount, 0);
    EXPECT_EQ(data.RewardOf(3)->amount, 5);
    // 1e20 cannot be a level, so the entry takes the one its position gives, the third. Its valid
    // amount of 5 is kept.
    EXPECT_EQ(data.RewardOf(3)->level, 3);
    // One error for each bad member: the amounts 3e9, 1e300 and 2.5 and the level 1e20. A level
    // that is simply left out is no error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains(
        "Json/Data.json: rewards[0].amount must be a whole number of coins, not 3000000000"));
    EXPECT_TRUE(log.Contains("Json/Data.json: rewards[2].level must be an integer"));
}

TEST(AllLevelData, UnreadableTextGivesAnEmptyTableAndNamesTheResource) {
    // 1e400 is beyond the range of a double, so it fails the whole text, where 1e300 in the test
    // above spoils only its own entry. The last text nests 100000 arrays and must be refused
    // without exhausting the call stack.
    const std::vector<std::string> bad = {"{\"rewards\":[",
                                          "[]",
                                          "{\"rewards\":{}}",
                                          "",
                                          "{\"rewards\":[{\"amount\":1e400}]}",
                                          std::string(100000, '[') + std::string(100000, ']')};
    for (const auto& text : bad) {
        Engine::LogCapture log;
        SCOPED_TRACE(text.substr(0, 30));
        EXPECT_TRUE(AllLevelData::Parse(text, "Json/Data").rewards.empty());
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("Json/Data"));
    }
}

TEST(AllLevelStar, RoundTripsThroughItsSavedForm) {
    AllLevelStar table;
    table.stars[1].star = 3;
    table.stars[2].star = 0;
    table.stars[12].star = 2;
    // Keys are ordered as text and not as numbers, so "12" comes before "2".
    EXPECT_EQ(table.ToJson(), R"({"stars":{"1":{"star":3},"12":{"star":2},"2":{"star":0}}})");
    // The second argument is the highest level the parser accepts.
    const auto back = AllLevelStar::Parse(table.ToJson(), 30);
    EXPECT_TRUE(back.ok);
    EXPECT_TRUE(back.problems.empty());
    ASSERT_EQ(back.table.stars.size(), 3u);
    EXPECT_EQ(back.table.stars.at(12).star, 2);

    // The same text as the JSON library writes, for any table: a save that wrote it otherwise
    // would differ from the file at every start and cost a write.
    for (const int levels : {0, 1, 9, 30, 150}) {
        AllLevelStar many;
        nlohmann::json stored = nlohmann::json::object();
        for (int level = 1; level <= levels; ++level) {
            many.stars[level].star = level % 4;
            stored[std::to_string(level)] = {{"star", level % 4}};
        }
        EXPECT_EQ(many.ToJson(), nlohmann::json({{"stars", stored}}).dump()) << levels;
    }
}

TEST(AllLevelStar, DamagedTextKeepsWhatCanBeReadAndBoundsWhatItKeeps) {
    struct Case {
        std::string text;
        bool ok;                     // anything readable at all
        std::map<int, int> entries;  // level -> star kept
        bool clean;                  // no problem reported
    };
    const std::vector<Case> cases = {
        {"{}", true, {}, true},
        {R"({"stars":{}})", true, {}, true},
        // A star past 3 is the nearest count, one that is no number starts the level at 0.
        {R"({"stars":{"1":{"star":3},"x":{"star":1},"2":{"star":9},"3":{"star":"2"}}})",
         true,
         {{1, 3}, {2, 3}, {3, 0}},
         false},
        {R"({"stars":{"4":{"star":-2},"5":{"star":1e300},"6":{}}})",
         true,
         {{4, 0}, {5, 0}, {6, 0}},
         false},
        // Levels outside 1.._maxLevel are not the game's.
        {R"({"stars":{"0":{"star":1},"-4":{"star":1},"5":{"star":1},"999999":{"star":2},"31":{"star":1}}})",
         true,
         {{5, 1}},
         false},
        {R"({"stars":[1,2]})", false, {}, false},
        {"not json", false, {}, false},
        {"[]", false, {}, false},
        {R"({"stars":{"1":{"star":1e400}}})", false, {}, false},
        {std::string(100000, '[') + std::string(100000, ']'), false, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        // With 30 as the limit, level 31 is the first one dropped.
        const auto result = AllLevelStar::Parse(c.text, 30);
        EXPECT_EQ(result.ok, c.ok);
        std::map<int, int> kept;
        for (const auto& [level, entry] : result.table.stars)
            kept[level] = entry.star;
        EXPECT_EQ(kept, c.entries);
        EXPECT_EQ(result.problems.empty(), c.clean) << result.problems;
        // The report stays short even when the text is 200000 characters long.
        EXPECT_LT(result.problems.size(), 600u);
    }

    // Thousands of bad entries are summed up, not listed.
    std::string many = R"({"stars":{)";
    // Builds the keys x0 to x4999, none of which is a level. The comma goes before every entry but
    // the first, so the text stays valid JSON.
    for (int i = 0; i < 5000; ++i)
        many.append(i ? ",\"x" : "\"x").append(std::to_string(i)).append("\":{}");
    many += "}}";
    const auto result = AllLevelStar::Parse(many, 30);
    // 5000 bad entries less 4995 leaves five that are described one by one.
    EXPECT_THAT(result.problems, ::testing::HasSubstr("and 4995 more"));
    EXPECT_LT(result.problems.size(), 600u);
}
