/*
 * Feeds settings text to the loader, from a file in the data folder or directly as a string, and
 * checks both the values that come out and the messages logged on the way. Two levels of damage
 * are told apart: text that does not parse loses the whole file, while a bad member falls back
 * alone and its neighbours keep their values. Messages must name the file or the member's full
 * path, stay short and not reveal the attribution key. Log captures are created before the load,
 * since that is when the messages are written.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bridges/LocalServicesFixture.h"
#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Log.h"

namespace {

using Halvorin::LocalServiceSettings;
using Answer = LocalServiceSettings::Answer;

// Distinctive enough that finding it, or its first eight characters, in a message can only mean
// the message quoted it.
constexpr const char* Key = "Ab3dE5gH7jK9mN1pQ3sT5";

class LocalServiceSettingsTest : public LocalServicesFixture {
protected:
    // Environment variables belong to the process and win over the file, so one left set would
    // change the attribution values of later tests.
    void TearDown() override {
        unsetenv(LocalServiceSettings::DevKeyVariable);
        unsetenv(LocalServiceSettings::AppIdVariable);
        LocalServicesFixture::TearDown();
    }
};

TEST_F(LocalServiceSettingsTest, ReadsEverySectionFromTheDataFolder) {
    WriteFile(LocalServiceSettings::FileName, R"({
        "firebase": {"answer": "never"},
        "attribution": {"answer": "error", "delayMs": 250, "devKey": ")" +
                                                  std::string(Key) + R"(", "appId": "id42"},
        "remoteConfig": {"delayMs": 1500}})");
    Engine::LogCapture log;
    const auto settings = LocalServiceSettings::Load(_dataDir);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings._dataDir, _dataDir);
    EXPECT_EQ(settings._firebase._answer, Answer::Never);
    // A member left out takes its default even when its section is present: "firebase" gives no
    // delay and gets 0, "remoteConfig" gives no answer and gets Ok.
    EXPECT_EQ(settings._firebase._delayMs, 0);
    EXPECT_EQ(settings._attribution._answer, Answer::Error);
    EXPECT_EQ(settings._attribution._delayMs, 250);
    EXPECT_EQ(settings._attributionDevKey, Key);
    EXPECT_EQ(settings._attributionAppId, "id42");
    EXPECT_EQ(settings._remoteConfig._answer, Answer::Ok);
    EXPECT_EQ(settings._remoteConfig._delayMs, 1500);
}

// Having no settings file is a normal state, unlike a damaged one, so not even a warning is
// expected.
TEST_F(LocalServiceSettingsTest, MissingFileGivesTheDefaultsQuietly) {
    Engine::LogCapture log;
    const auto settings = LocalServiceSettings::Load(_dataDir);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_EQ(settings._firebase._answer, Answer::Ok);
    EXPECT_TRUE(settings._attributionDevKey.empty());
}

// A damaged file is one error naming it, and every default applies; the key it may hold is not
// quoted.
TEST_F(LocalServiceSettingsTest, MalformedFileLogsOneErrorNamingItAndKeepsTheDefaults) {
    // The comma after the key is left out, so parsing stops right behind it, just where a message
    // quoting the nearby text would give the key away.
    WriteFile(LocalServiceSettings::FileName,
              R"({"firebase": {"answer": "never"}, "attribution": {"devKey": ")" +
                  std::string(Key) + R"(" "appId": 1}})");
    Engine::LogCapture log;
    const auto settings = LocalServiceSettings::Load(_dataDir);
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(PathOf(LocalServiceSettings::FileName)));
    EXPECT_FALSE(log.Contains(Key));
    // A shortened quote counts as a leak too, so the start of the key is searched for separately.
    EXPECT_FALSE(log.Contains(std::string(Key).substr(0, 8)));
    // "firebase" stands before the damage and is well formed, yet its "never" is not kept: a file
    // that fails to parse is dropped as a whole.
    EXPECT_EQ(settings._firebase._answer, Answer::Ok);
    EXPECT_TRUE(settings._attributionDevKey.empty());
}

TEST_F(LocalServiceSettingsTest, BadMembersAreNamedAndOnlyTheyFallBack) {
    Engine::LogCapture log;
    // Three errors for known members with unusable values (an unknown answer, a number as key, a
    // negative delay) and two warnings for names that are not known, "dlayMs" and "extra". An
    // unknown name costs no setting, hence the lower level.
    const auto settings = LocalServiceSettings::Parse(
        R"({"firebase": {"answer": "late", "delayMs": 20},
            "attribution": {"devKey": 12345, "appId": "app"},
            "remoteConfig": {"delayMs": -5, "dlayMs": 3},
            "extra": true})",
        "test");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("\"firebase.answer\""));
    EXPECT_TRUE(log.Contains("\"attribution.devKey\" must be text;"));
    EXPECT_FALSE(log.Contains("12345")) << "the key's value is never quoted";
    EXPECT_TRUE(log.Contains("\"remoteConfig.delayMs\""));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 2);
    EXPECT_TRUE(log.Contains("\"remoteConfig.dlayMs\""));
    EXPECT_TRUE(log.Contains("\"extra\""));
    EXPECT_EQ(settings._firebase._answer, Answer::Ok);
    // The delay sits beside the bad answer in the same section and still applies, which shows that
    // the fallback works per member and not per section.
    EXPECT_EQ(settings._firebase._delayMs, 20);
    EXPECT_TRUE(settings._attributionDevKey.empty());
    EXPECT_EQ(settings._attributionAppId, "app");
    EXPECT_EQ(settings._remoteConfig._delayMs, 0);
}

// Hostile settings: one error each, the defaults apply where it is, nothing crashes, and no
// message grows with the value.
TEST_F(LocalServiceSettingsTest, OversizedNumbersWrongTypesDeepNestingAndOddFilesFallBack) {
    // One settings text and a part of the single error it must cause.
    struct Case {
        std::string text;
        std::string mentions;
    };
    // The numbers fail at different stages: 1e400 exceeds a double and stops the parser, 1e300
    // parses but is no whole number, and 18446744073709551615 is 2^64 - 1, a whole number too
    // large for a signed 64-bit value. The 100000 brackets must be stopped by the depth limit of
    // 128, before recursion could exhaust the stack. The 100000 letters are valid JSON of the
    // wrong type.
    const std::vector<Case> cases = {
        {R"({"firebase": {"delayMs": 1e400}})", "malformed JSON: number out of range at line 1"},
        {R"({"firebase": {"delayMs": 1e300}})", "\"firebase.delayMs\" must be a whole number"},
        {R"({"firebase": {"delayMs": 18446744073709551615}})", "\"firebase.delayMs\""},
        {R"({"firebase": {"answer": 1}})", "\"firebase.answer\" must be"},
        {R"({"firebase": "ok"})", "\"firebase\" is not an object"},
        {R"({"firebase": {"answer": )" + std::string(100000, '[') + std::string(100000, ']') + "}}",
         "malformed JSON: nested deeper than 128 levels"},
        {R"({"firebase": {"answer": [")" + std::string(100000, 'x') + "\"]}}",
         "\"firebase.answer\" must be"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        WriteFile(LocalServiceSettings::FileName, c.text);
        Engine::LogCapture log;
        const auto settings = LocalServiceSettings::Load(_dataDir);
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.mentions)) << log.Lines()[0].message;
        // The last two texts run to 100000 characters and more, so a message that quoted the value
        // in full would break this limit at once.
        EXPECT_LT(log.Lines()[0].message.size(), 400u);
        EXPECT_EQ(settings._firebase._answer, Answer::Ok);
        EXPECT_EQ(settings._firebase._delayMs, 0);
    }

    // A settings path that is no file is not opened (a FIFO would hang the start).
    const std::string path = PathOf(LocalServiceSettings::FileName);
    for (const char* kind : {"FIFO", "folder"}) {
        SCOPED_TRACE(kind);
        // The table above leaves a regular file at this path and the first round leaves a FIFO;
        // either would make the next creation fail.
        std::filesystem::remove_all(path);
        if (std::string(kind) == "FIFO") {
            // The owner may read and write it, so a refusal has to come from what it is and not
            // from its permissions.
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(path);
        }
        Engine::LogCapture log;
        const auto settings = LocalServiceSettings::Load(_dataDir);
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(std::string("it is a ") + kind + ", not a file"));
        EXPECT_EQ(settings._firebase._answer, Answer::Ok);
    }
}

TEST_F(LocalServiceSettingsTest, ReadsTheAdNetworkWithOneAdUnitPerFormat) {
    using Settings = LocalServiceSettings;
    Engine::LogCapture log;
    // The load, show and reward steps of one ad unit are separate objects with their own answers
    // and delays, read into flat fields of the unit. Each value differs from its counterpart in
    // another step, such as 50 for the load delay and 300 for the reward delay, so a mix-up
    // between them would show.
    const auto settings = LocalServiceSettings::Parse(R"({"ads": {
        "applicationId": "app~1", "language": "vi",
        "initialize": {"answer": "never"},
        "banner": {"adUnitId": "b", "reloadMs": 30000},
        "rewarded": {"adUnitId": "r", "canShow": false,
                     "load": {"answer": "empty", "delayMs": 50, "failFirst": 2, "message": "m"},
                     "show": {"answer": "error", "message": "x", "durationMs": 700, "opened": false},
                     "reward": {"when": "afterClose", "delayMs": 300},
                     "paid": {"valueMicros": 12345, "currency": "EUR", "source": "house"}}}})",
                                                      "test");
    EXPECT_TRUE(log.Lines().empty());
    const Settings::Ads& ads = settings._ads;
    EXPECT_EQ(ads._applicationId, "app~1");
    EXPECT_EQ(ads._language, "vi");
    EXPECT_EQ(ads._initialize._answer, Answer::Never);
    EXPECT_EQ(ads.Unit(Halvorin::AdFormat::Banner)._adUnitId, "b");
    EXPECT_EQ(ads.Unit(Halvorin::AdFormat::Banner)._reloadMs, 30000);
    // A format without a section can still be asked for; its unit has an empty ad unit id, so
    // callers need no separate check for presence.
    EXPECT_TRUE(ads.Unit(Halvorin::AdFormat::Interstitial)._adUnitId.empty());
    const Settings::AdUnit& r = ads.Unit(Halvorin::AdFormat::Rewarded);
    EXPECT_EQ(r._adUnitId, "r");
    EXPECT_FALSE(r._canShow);
    EXPECT_EQ(r._loadAnswer, Settings::AdLoadAnswer::Empty);
    EXPECT_EQ(r._loadDelayMs, 50);
    EXPECT_EQ(r._failFirst, 2);
    EXPECT_EQ(r._loadMessage, "m");
    EXPECT_EQ(r._showAnswer, Settings::AdShowAnswer::Error);
    EXPECT_EQ(r._showMessage, "x");
    EXPECT_EQ(r._durationMs, 700);
    EXPECT_FALSE(r._opened);
    EXPECT_EQ(r._rewardWhen, Settings::AdRewardWhen::AfterClose);
    EXPECT_EQ(r._rewardDelayMs, 300);
    // Asserted rather than expected, because the lines below dereference it. The banner has no
    // "paid" section and must come out without a value, not with one of zero.
    ASSERT_TRUE(r._paid.has_value());
    EXPECT_EQ(r._paid->_valueMicros, 12345);
    EXPECT_EQ(r._paid->_currency, "EUR");
    EXPECT_EQ(r._paid->_source, "house");
    EXPECT_FALSE(ads.Unit(Halvorin::AdFormat::Banner)._paid.has_value());
}

TEST_F(LocalServiceSettingsTest, BadAdNetworkMembersAreNamedByTheirFullPath) {
    Engine::LogCapture log;
    // Four errors: the language, the load answer, the negative duration and a "rewarded" that is
    // text instead of an object. The unknown "reloadMS" adds one warning.
    const auto settings = LocalServiceSettings::Parse(
        R"({"ads": {"language": "fr",
                    "interstitial": {"adUnitId": "i", "load": {"answer": "maybe"},
                                     "show": {"durationMs": -1}, "reloadMS": 5},
                    "rewarded": "r"}})",
        "test");
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 4);
    EXPECT_TRUE(log.Contains("\"ads.language\" must be \"en\" or \"vi\", not \"fr\""));
    EXPECT_TRUE(
        log.Contains("\"ads.interstitial.load.answer\" must be \"ok\", \"error\" or "
                     "\"empty\", not \"maybe\"; its default applies"));
    EXPECT_TRUE(log.Contains("\"ads.interstitial.show.durationMs\""));
    EXPECT_TRUE(log.Contains("\"ads.rewarded\" is not an object"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("\"ads.interstitial.reloadMS\""));
    const auto& interstitial = settings._ads.Unit(Halvorin::AdFormat::Interstitial);
    EXPECT_EQ(interstitial._adUnitId, "i") << "only the bad members fall back";
    EXPECT_EQ(interstitial._loadAnswer, LocalServiceSettings::AdLoadAnswer::Ok);
    // The rejected -1 is replaced by the default of 5000; it is not clamped to 0.
    EXPECT_EQ(interstitial._durationMs, 5000);
    // Empty means no language was chosen, so a rejected one looks the same to readers as one left
    // out.
    EXPECT_TRUE(settings._ads._language.empty());
}

TEST_F(LocalServiceSettingsTest, EnvironmentSuppliesTheAttributionKeyAndWins) {
    // Both members are also given in the file, with other values, so the result shows which source
    // wins and not merely that the environment is read.
    WriteFile(LocalServiceSettings::FileName,
              R"({"attribution": {"devKey": "fromfile", "appId": "file-app"}})");
    // The last argument makes setenv replace a value the test process may have inherited.
    setenv(LocalServiceSettings::DevKeyVariable, Key, 1);
    setenv(LocalServiceSettings::AppIdVariable, "env-app", 1);
    const auto settings = LocalServiceSettings::Load(_dataDir);
    EXPECT_EQ(settings._attributionDevKey, Key);
    EXPECT_EQ(settings._attributionAppId, "env-app");
}

}  // namespace
