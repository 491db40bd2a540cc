#include "engine/core/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

using namespace Engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}
}  // namespace

TEST(ParseJson, EveryFailureIsOneShortLineNamingTheOriginAndThePlace) {
    const std::string huge(10'000'000, '7');
    struct Case {
        std::string text;
        std::string expected;  // prefix of the error
    };
    const Case cases[] = {
        {"{\"a\": 1,\n \"b\": }", "f.json: malformed JSON: parse error at line 2, column 7"},
        {"", "f.json: malformed JSON: parse error at line 1, column 1"},
        {"{} {}", "f.json: malformed JSON: parse error at line 1, column 4"},
        {"{\"a\": 1e400}",
         "f.json: malformed JSON: number out of range at line 1, column 7: 1e400"},
        {"[1,\n -2e308]",
         "f.json: malformed JSON: number out of range at line 2, column 2: -2e308"},
        {"[" + huge + "e999]",
         "f.json: malformed JSON: number out of range at line 1, column 2: 777"},
        {Nested(129),
         "f.json: malformed JSON: nested deeper than 128 levels at line 1, column 129"},
        {Nested(100000), "f.json: malformed JSON: nested deeper than 128 levels"},
        {"{\"k\": \"" + huge, "f.json: malformed JSON: parse error at line 1, column"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::string error;
        EXPECT_FALSE(ParseJson(c.text, "f.json", &error).has_value());
        EXPECT_THAT(error, StartsWith(c.expected));
        EXPECT_LT(error.size(), 300u) << "never the whole text";
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ParseJson, ReadsWhatTheLibraryReadsUpToTheDepthBound) {
    const auto deepest = ParseJson(Nested(128), "f", nullptr);
    ASSERT_TRUE(deepest.has_value()) << "128 levels are allowed";
    const auto value =
        ParseJson(R"({"a": [1, -2, 18446744073709551615, 2.5, "x\u00e9", true, null, {}], "a2": 1,
                   "a": {"again": 1}})",
                  "f", nullptr);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ((*value)["a"], nlohmann::json({{"again", 1}})) << "a repeated key keeps the last";
    EXPECT_EQ(*ParseJson("[1, -2, 18446744073709551615, 2.5, \"x\\u00e9\", true, null, {}]", "f",
                         nullptr),
              nlohmann::json::parse("[1, -2, 18446744073709551615, 2.5, \"xé\", true, null, {}]"));
    EXPECT_TRUE(
        (*ParseJson("[1, -2, 18446744073709551615]", "f", nullptr))[2].is_number_unsigned());
}

TEST(QuoteJson, MessagesQuoteAShortPrefixOfAnyValue) {
    const std::string huge(10'000'000, 'x');
    EXPECT_EQ(QuoteText("short"), "\"short\"");
    EXPECT_EQ(QuoteText("tab\tand \"quote\""), "\"tab\\tand \\\"quote\\\"\"");
    const std::string cut = QuoteText(huge);
    EXPECT_LT(cut.size(), 120u);
    EXPECT_THAT(cut, HasSubstr("... (10000000 bytes)"));
    // A cut never splits a character: 79 ASCII bytes then a two-byte "é".
    const std::string a79(79, 'a');
    EXPECT_EQ(QuoteText(a79 + "\xc3\xa9z"),
              std::string("\"").append(a79).append("\"... (82 bytes)"));
    EXPECT_EQ(QuoteText("\xff\xfe"), "\"\xef\xbf\xbd\xef\xbf\xbd\"") << "bad UTF-8 is replaced";

    EXPECT_EQ(QuoteJson(nlohmann::json{{"a", {1, 2}}}), "{\"a\":[1,2]}");
    EXPECT_LT(QuoteJson(nlohmann::json(huge)).size(), 120u);
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        deep = nlohmann::json::array({deep});
    EXPECT_LT(QuoteJson(deep).size(), 120u);
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        wide.push_back(i);
    EXPECT_THAT(QuoteJson(wide, 20), StartsWith("[0,1,2,3,4,5,6,7,8,9"));
    EXPECT_LT(QuoteJson(wide, 20).size(), 40u);
}

TEST(JsonNumber, OnlyNumbersTheTypeHolds) {
    using J = nlohmann::json;
    EXPECT_EQ(JsonNumber<int>(J(2147483647)), 2147483647);
    EXPECT_EQ(JsonNumber<int>(J(-2147483648LL)), std::numeric_limits<int>::min());
    EXPECT_EQ(JsonNumber<int>(J(3.0)), 3) << "a whole double is as good";
    EXPECT_EQ(JsonNumber<int>(J(2147483648LL)), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(2.5)), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(1e300)), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J("3")), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(true)), std::nullopt);
    EXPECT_EQ(JsonNumber<std::int64_t>(J(9.3e18)), std::nullopt) << "past int64, as a double";
    EXPECT_EQ(JsonNumber<std::uint32_t>(J(-1)), std::nullopt);
    EXPECT_EQ(JsonNumber<std::uint64_t>(J(std::numeric_limits<std::uint64_t>::max())),
              std::numeric_limits<std::uint64_t>::max());

    EXPECT_EQ(JsonNumber<float>(J(0.5)), 0.5f);
    EXPECT_EQ(JsonNumber<float>(J(7)), 7.0f);
    EXPECT_EQ(JsonNumber<float>(J(1e300)), std::nullopt) << "a double, but no float";
    EXPECT_EQ(JsonNumber<float>(J(-1e39)), std::nullopt);
    EXPECT_EQ(JsonNumber<double>(J(1e300)), 1e300);
    EXPECT_EQ(JsonNumber<double>(J(nullptr)), std::nullopt);
}
