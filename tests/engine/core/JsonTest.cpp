/*
 * Checks a JSON reader against the nlohmann library, along with helpers that quote values for
 * messages and convert numbers within range. Failure tests pin the start, length and single line
 * of the error text. Agreement tests send fixed texts, random documents and damaged copies through
 * both parsers: Library gives the reference answer and Same compares the two trees, number kinds
 * included. The depth limit is the reader's own rule, so it has separate tests, and the agreement
 * texts stay far below it.
 */
#include "engine/core/Json.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <string>

using namespace Engine;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {
// Nested(2) gives "[[]]". The depth must not be negative, as the cast would turn it into a huge
// length.
std::string Nested(int depth) {
    return std::string(static_cast<std::size_t>(depth), '[') +
           std::string(static_cast<std::size_t>(depth), ']');
}
}  // namespace

TEST(ParseJson, EveryFailureIsOneShortLineNamingTheOriginAndThePlace) {
    // Ten million digits, so an error that copied the offending text whole would show up in the
    // length check.
    const std::string huge(10'000'000, '7');
    struct Case {
        std::string text;
        std::string expected;  // prefix of the error
    };
    // Lines and columns count from 1. In the first case the second line is a space, "b", a colon,
    // a space and then the brace, which is the seventh character. Range errors name where the
    // number starts, and the depth error names the first bracket too many, so 129 brackets fail at
    // column 129.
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
        // Some inputs contain a line break themselves, and it must not reach the message.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(ParseJson, ReadsWhatTheLibraryReadsUpToTheDepthBound) {
    // Together with the failing case of 129 this pins the bound from both sides. The error pointer
    // may be null when the caller needs no text.
    const auto deepest = ParseJson(Nested(128), "f", nullptr);
    ASSERT_TRUE(deepest.has_value()) << "128 levels are allowed";
    const auto value =
        ParseJson(R"({"a": [1, -2, 18446744073709551615, 2.5, "x\u00e9", true, null, {}], "a2": 1,
                   "a": {"again": 1}})",
                  "f", nullptr);
    ASSERT_TRUE(value.has_value());
    // The two values differ in kind, an array and then an object, so merging them or keeping the
    // first would be noticed.
    EXPECT_EQ((*value)["a"], nlohmann::json({{"again", 1}})) << "a repeated key keeps the last";
    EXPECT_EQ(*ParseJson("[1, -2, 18446744073709551615, 2.5, \"x\\u00e9\", true, null, {}]", "f",
                         nullptr),
              nlohmann::json::parse("[1, -2, 18446744073709551615, 2.5, \"xé\", true, null, {}]"));
    // 18446744073709551615 is the largest 64-bit unsigned value. Read as signed it would not fit,
    // and as a double it would lose digits.
    EXPECT_TRUE(
        (*ParseJson("[1, -2, 18446744073709551615]", "f", nullptr))[2].is_number_unsigned());
}

namespace {
// Equal values of the same kinds: nlohmann's == calls 1 (unsigned) and 1 (signed) equal.
::testing::AssertionResult Same(const nlohmann::json& a, const nlohmann::json& b) {
    // The kind is compared before the value, so 1 against 1.0 fails here although the library's ==
    // accepts it.
    if (a.type() != b.type()) {
        return ::testing::AssertionFailure() << a.dump() << " (" << a.type_name() << ") vs "
                                             << b.dump() << " (" << b.type_name() << ")";
    }
    if (a.is_structured()) {
        // Equal sizes are what allow the loop to test only one iterator for the end.
        if (a.size() != b.size())
            return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
        auto ib = b.begin();
        for (auto ia = a.begin(); ia != a.end(); ++ia, ++ib) {
            // The library's default objects iterate in key order, so members line up whatever
            // their order in the text. Asking for key() is valid on objects only, hence the
            // is_object() test first.
            if (a.is_object() && ia.key() != ib.key())
                return ::testing::AssertionFailure() << "key " << ia.key() << " vs " << ib.key();
            // Goes down member by member because == on the whole container would ignore
            // differences of number kind inside it. The innermost failure message is handed up
            // unchanged.
            if (auto r = Same(*ia, *ib); !r) return r;
        }
        return ::testing::AssertionSuccess();
    }
    if (a != b) return ::testing::AssertionFailure() << a.dump() << " vs " << b.dump();
    return ::testing::AssertionSuccess();
}

// What the library alone makes of the text: the value, or none where it refuses it.
std::optional<nlohmann::json> Library(const std::string& text) {
    // The last argument turns exceptions off, so a refused text comes back as a discarded value.
    nlohmann::json v = nlohmann::json::parse(text, nullptr, false);
    // Discarded is not the same as null: the text "null" is valid and must return a value.
    if (v.is_discarded()) return std::nullopt;
    return v;
}
}  // namespace

// The reader takes a quicker path for well-formed text; whatever the text, it must build what
// the library builds (kinds of number included) and refuse what the library refuses.
TEST(ParseJson, BuildsExactlyTheLibrarysValueOrRefusesWhatItRefuses) {
    // The numbers sit on both sides of the 64-bit limits: 18446744073709551615 still fits an
    // unsigned integer and 18446744073709551616 no longer does, and likewise for the lowest signed
    // value. The other texts cover exponents, escapes, surrogates, raw bytes, misplaced
    // punctuation and trailing content.
    const std::string cases[] = {"0",
                                 "-0",
                                 "1",
                                 "-1",
                                 "18446744073709551615",
                                 "18446744073709551616",
                                 "-9223372036854775808",
                                 "-9223372036854775809",
                                 "9223372036854775808",
                                 "1.5",
                                 "-0.0",
                                 "1e5",
                                 "1E+2",
                                 "2e-3",
                                 "1e-400",
                                 "1e400",
                                 "-1e400",
                                 "0.1e1",
                                 "01",
                                 "1.",
                                 ".5",
                                 "-",
                                 "+1",
                                 "1e",
                                 "1e+",
                                 "0x10",
                                 "true",
                                 "false",
                                 "null",
                                 "tru",
                                 "nulls",
                                 "\"\"",
                                 "\"a\\\"b\"",
                                 "\"\\/\\b\\f\\n\\r\\t\\\\\"",
                                 "\"\\u00e9\\u20ac\"",
                                 "\"\\ud83d\\ude00\"",
                                 "\"\\ud83d\"",
                                 "\"\\ude00\"",
                                 "\"\\ud83dx\"",
                                 "\"\\u12G4\"",
                                 "\"\\x\"",
                                 "\"tab\there\"",
                                 "\"\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\"",
                                 "\"\xc0\xaf\"",
                                 "\"\xed\xa0\x80\"",
                                 "\"\xf4\x90\x80\x80\"",
                                 "\"\xe2\x82\"",
                                 "\"\x7f\"",
                                 "\"\xff\"",
                                 "\"unterminated",
                                 "\xef\xbb\xbf{\"bom\": 1}",
                                 "[]",
                                 "{}",
                                 " [ 1 , [ ] , { } ] ",
                                 "[1,]",
                                 "[,1]",
                                 "{\"a\"}",
                                 "{\"a\":}",
                                 "{\"a\":1,}",
                                 "{a:1}",
                                 "{\"a\":1 \"b\":2}",
                                 "{\"b\":1,\"a\":2,\"b\":3}",
                                 "[1] [2]",
                                 "[1]x",
                                 "",
                                 "  ",
                                 "\n\t{\"k\":\r\n[true,false,null]}\n",
                                 "[\"\\u0000\"]",
                                 "/* no */ 1",
                                 "[1e400]",
                                 "{\"a\": [1, {\"b\": -2.5e-3}]}"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const auto ours = ParseJson(text, "f", nullptr);
        const auto theirs = Library(text);
        // Stops the test on a mismatch, because the comparison below dereferences both results
        // after checking only ours.
        ASSERT_EQ(ours.has_value(), theirs.has_value());
        if (ours) {
            EXPECT_TRUE(Same(*ours, *theirs));
        }
    }

    // Random documents, then the same with one byte changed: the library is the judge.
    std::mt19937 random(7);
    // Fragments of JSON to insert. Whole tokens in wrong places reach grammar errors that a random
    // byte would seldom produce.
    const std::string pieces[] = {
        "{", "}",   "[",      "]",    ",",    ":", " ", "\"k\"", "\"\\u00e9\"", "\"\xc3\xa9\"",
        "0", "-12", "3.25e2", "true", "null", "\\"};
    // A std::function, so that the lambda can call itself for the children.
    std::function<nlohmann::json(int)> make = [&](int depth) -> nlohmann::json {
        // Below depth 4 only the five scalar cases can be drawn, which ends the recursion.
        // Containers therefore nest at most five deep, far from the 128-level bound where the two
        // parsers would differ by design.
        switch (random() % (depth > 4 ? 5 : 7)) {
            case 0:
                // The generator yields 0 to 4294967295. Widening before the subtraction gives
                // signed values from -2147483648 to 2147483647.
                return static_cast<std::int64_t>(random()) - (1LL << 31);
            case 1:
                // Dividing by 7 mostly gives long fractions, which test that digits are rounded
                // exactly as the library does.
                return static_cast<double>(random()) / 7.0;
            case 2:
                // Mixes a two-byte character with a line break and a quote, so the written text
                // needs escapes as well as raw bytes.
                return std::string("s\xc3\xa9\n\"")
                    .append(1, static_cast<char>('0' + random() % 10));
            case 3:
                return random() % 2 == 0;
            case 4:
                return nullptr;
            case 5: {
                nlohmann::json a = nlohmann::json::array();
                for (unsigned i = random() % 4; i > 0; --i)
                    a.push_back(make(depth + 1));
                return a;
            }
            default: {
                nlohmann::json o = nlohmann::json::object();
                // Up to three members with keys from a to e. A repeated letter overwrites the
                // earlier member, so the object can end up smaller than the number drawn.
                for (unsigned i = random() % 4; i > 0; --i)
                    o[std::string(1, static_cast<char>('a' + random() % 5))] = make(depth + 1);
                return o;
            }
        }
    };
    for (int i = 0; i < 400; ++i) {
        // The indent is -1, 0 or 1: all on one line, line breaks without indentation, or one space
        // per level. This varies the whitespace the reader has to skip.
        std::string text = make(0).dump(static_cast<int>(random() % 3) - 1);
        // Round 0 checks the intact text, round 1 the text with one byte replaced, and round 2
        // that same text with a fragment inserted as well. The changes add up.
        for (int variant = 0; variant < 3; ++variant) {
            SCOPED_TRACE(text);
            const auto ours = ParseJson(text, "f", nullptr);
            const auto theirs = Library(text);
            ASSERT_EQ(ours.has_value(), theirs.has_value());
            if (ours) {
                ASSERT_TRUE(Same(*ours, *theirs));
            }
            // Guards the remainder below, which would divide by zero for an empty text.
            if (text.empty()) break;
            const std::size_t at = random() % text.size();
            if (variant == 0) {
                text[at] = static_cast<char>(random() % 256);
            } else {
                text.insert(at, pieces[random() % std::size(pieces)]);
            }
        }
    }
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
    // The input is 79 + 2 + 1 = 82 bytes. A cut after 80 would fall inside the two-byte character,
    // so it moves back to 79, while the note still gives the full size.
    EXPECT_EQ(QuoteText(a79 + "\xc3\xa9z"),
              std::string("\"").append(a79).append("\"... (82 bytes)"));
    // Each bad byte becomes its own replacement character, so two bytes in give two characters
    // out.
    EXPECT_EQ(QuoteText("\xff\xfe"), "\"\xef\xbf\xbd\xef\xbf\xbd\"") << "bad UTF-8 is replaced";

    EXPECT_EQ(QuoteJson(nlohmann::json{{"a", {1, 2}}}), "{\"a\":[1,2]}");
    EXPECT_LT(QuoteJson(nlohmann::json(huge)).size(), 120u);
    // Small in content but 1000 levels deep: a depth test for the quoting, where the wide array
    // below tests the element count.
    nlohmann::json deep = nlohmann::json::array();
    for (int i = 0; i < 1000; ++i)
        deep = nlohmann::json::array({deep});
    EXPECT_LT(QuoteJson(deep).size(), 120u);
    nlohmann::json wide = nlohmann::json::array();
    for (int i = 0; i < 100000; ++i)
        wide.push_back(i);
    // The second argument bounds the quoted text. The expected prefix is exactly 20 characters:
    // one bracket, ten digits and nine commas. The check for under 40 leaves room for the note on
    // the cut.
    EXPECT_THAT(QuoteJson(wide, 20), StartsWith("[0,1,2,3,4,5,6,7,8,9"));
    EXPECT_LT(QuoteJson(wide, 20).size(), 40u);
}

TEST(JsonNumber, OnlyNumbersTheTypeHolds) {
    using J = nlohmann::json;
    // The two ends of a 32-bit int are accepted; 2147483648, one past the top, must give no value.
    EXPECT_EQ(JsonNumber<int>(J(2147483647)), 2147483647);
    EXPECT_EQ(JsonNumber<int>(J(-2147483648LL)), std::numeric_limits<int>::min());
    EXPECT_EQ(JsonNumber<int>(J(3.0)), 3) << "a whole double is as good";
    EXPECT_EQ(JsonNumber<int>(J(2147483648LL)), std::nullopt);
    // A fraction is refused, not rounded or cut off, so 2.5 becomes neither 2 nor 3.
    EXPECT_EQ(JsonNumber<int>(J(2.5)), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(1e300)), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(std::numeric_limits<std::uint64_t>::max())), std::nullopt);
    // No conversion between kinds: digits in a string and a boolean are not numbers, although C++
    // itself would turn true into 1.
    EXPECT_EQ(JsonNumber<int>(J("3")), std::nullopt);
    EXPECT_EQ(JsonNumber<int>(J(true)), std::nullopt);
    // The largest int64 is about 9.22e18. Converting a double beyond it is undefined in C++, so
    // the range has to be checked before the cast.
    EXPECT_EQ(JsonNumber<std::int64_t>(J(9.3e18)), std::nullopt) << "past int64, as a double";
    // A plain cast would wrap -1 to 4294967295.
    EXPECT_EQ(JsonNumber<std::uint32_t>(J(-1)), std::nullopt);
    // Must not pass through a double on the way, which would round this value up to 2 to the power
    // of 64.
    EXPECT_EQ(JsonNumber<std::uint64_t>(J(std::numeric_limits<std::uint64_t>::max())),
              std::numeric_limits<std::uint64_t>::max());

    EXPECT_EQ(JsonNumber<float>(J(0.5)), 0.5f);
    EXPECT_EQ(JsonNumber<float>(J(7)), 7.0f);
    EXPECT_EQ(JsonNumber<float>(J(1e300)), std::nullopt) << "a double, but no float";
    // The largest float is about 3.4e38, and the limit holds on the negative side too.
    EXPECT_EQ(JsonNumber<float>(J(-1e39)), std::nullopt);
    EXPECT_EQ(JsonNumber<double>(J(1e300)), 1e300);
    // Null gives no value either, not zero or NaN.
    EXPECT_EQ(JsonNumber<double>(J(nullptr)), std::nullopt);
}
