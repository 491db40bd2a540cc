#include <gtest/gtest.h>

#include <cstdlib>

#include "bridges/LocalServicesFixture.h"
#include "bridges/local/LocalServiceSettings.h"
#include "engine/core/Log.h"

namespace {

using Halvorin::LocalServiceSettings;
using Answer = LocalServiceSettings::Answer;

constexpr const char* Key = "Ab3dE5gH7jK9mN1pQ3sT5";

class LocalServiceSettingsTest : public LocalServicesFixture {
protected:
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
    EXPECT_EQ(settings._firebase._delayMs, 0);
    EXPECT_EQ(settings._attribution._answer, Answer::Error);
    EXPECT_EQ(settings._attribution._delayMs, 250);
    EXPECT_EQ(settings._attributionDevKey, Key);
    EXPECT_EQ(settings._attributionAppId, "id42");
    EXPECT_EQ(settings._remoteConfig._answer, Answer::Ok);
    EXPECT_EQ(settings._remoteConfig._delayMs, 1500);
}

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
    WriteFile(LocalServiceSettings::FileName,
              R"({"firebase": {"answer": "never"}, "attribution": {"devKey": ")" +
                  std::string(Key) + R"(" "appId": 1}})");
    Engine::LogCapture log;
    const auto settings = LocalServiceSettings::Load(_dataDir);
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(PathOf(LocalServiceSettings::FileName)));
    EXPECT_FALSE(log.Contains(Key));
    EXPECT_FALSE(log.Contains(std::string(Key).substr(0, 8)));
    EXPECT_EQ(settings._firebase._answer, Answer::Ok);
    EXPECT_TRUE(settings._attributionDevKey.empty());
}

TEST_F(LocalServiceSettingsTest, BadMembersAreNamedAndOnlyTheyFallBack) {
    Engine::LogCapture log;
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
    EXPECT_EQ(settings._firebase._delayMs, 20);
    EXPECT_TRUE(settings._attributionDevKey.empty());
    EXPECT_EQ(settings._attributionAppId, "app");
    EXPECT_EQ(settings._remoteConfig._delayMs, 0);
}

TEST_F(LocalServiceSettingsTest, EnvironmentSuppliesTheAttributionKeyAndWins) {
    WriteFile(LocalServiceSettings::FileName,
              R"({"attribution": {"devKey": "fromfile", "appId": "file-app"}})");
    setenv(LocalServiceSettings::DevKeyVariable, Key, 1);
    setenv(LocalServiceSettings::AppIdVariable, "env-app", 1);
    const auto settings = LocalServiceSettings::Load(_dataDir);
    EXPECT_EQ(settings._attributionDevKey, Key);
    EXPECT_EQ(settings._attributionAppId, "env-app");
}

}  // namespace
