/*
 * Runs the remote configuration manager over a temporary data folder and checks which values the
 * game gets, from the shipped defaults or from a server file, and how bad defaults are reported.
 * Run() plays one launch: it installs the local services on the folder, initializes a manager and
 * pumps the async loop by hand. Calling it twice on the same folder acts as a restart.
 * ParseDefaults is tested by itself, without services.
 */
#include "game/services/GameRemoteConfigManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "bridges/local/LocalServices.h"
#include "bridges/remoteconfig/LocalRemoteConfigService.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "framework/Services/InvalidCastError.h"
#include "framework/Services/ServiceLocator.h"
#include "game/GameTestSupport.h"

namespace {

// Returns an empty string if the file cannot be opened, so a wrong path shows up later as failing
// value checks and not here.
std::string DefaultsText() {
    std::ifstream in(std::string(VELMORA_SOURCE_RESOURCES) + "/Json/remote_config_defaults.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class GameRemoteConfigManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::AsyncLoop::Reset();
        Engine::Log::SetStderrEnabled(false);
    }
    void TearDown() override {
        // Drops the work left in the loop and puts back default services while the temporary
        // folder still exists, so later tests do not keep using this test's folder.
        Engine::AsyncLoop::Reset();
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        Engine::Log::SetStderrEnabled(true);
    }

    // One run of the game over the data folder, past its one-second start.
    std::shared_ptr<App::GameRemoteConfigManager> Run() {
        Halvorin::LocalServiceSettings settings;
        settings._dataDir = _dataDir;
        Halvorin::LocalServices::Install(settings);
        auto manager = std::make_shared<App::GameRemoteConfigManager>(DefaultsText());
        manager->Initialize(1);
        auto& loop = Engine::AsyncLoop::Current();
        // Time is passed in by hand in steps of 0.05 seconds up to 1.5, so the one-second start is
        // over without the test having to wait for it.
        const double start = loop.RealNow();
        for (double t = start; t < start + 1.5; t += 0.05)
            loop.Pump(t, t);
        return manager;
    }

    // Its own folder: CTest runs the cases of this suite side by side.
    TempFolder _folder{"velmora-remote"};
    // Must stay below the folder: members are initialized in the order they are declared, and this
    // one reads the folder's path.
    const std::string _dataDir = _folder.string();
};

// Every key the game reads has a default of the kind it is read as, and the ones that send the
// reader to a text resource say "{}".
TEST_F(GameRemoteConfigManagerTest, ShippedDefaultsDefineEveryKeyTheGameReads) {
    Engine::LogCapture capture;
    auto manager = Run();
    EXPECT_EQ(manager->GetString("reward_interstitial_data"), "{}");
    EXPECT_EQ(manager->GetString("gift_config_v2"), "{}");
    EXPECT_EQ(manager->GetString("new_booster"), "1");
    const auto ads = nlohmann::json::parse(manager->GetString("ads_setting"));
    // Each fallback is the opposite of the value expected, so a key missing from the defaults
    // fails the check instead of passing by luck.
    EXPECT_EQ(ads.value("interstitial_on", false), true);
    EXPECT_EQ(ads.value("interstitial_start_game", true), false);
    EXPECT_EQ(ads.value("interstitial_end_game", false), true);
    EXPECT_EQ(ads.size(), 9u);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 0);
}

TEST_F(GameRemoteConfigManagerTest, ServerValuesReachTheGameFromTheFollowingRun) {
    _folder.Write(Halvorin::LocalRemoteConfigService::ServerFileName,
                  R"({"new_booster": "0", "ads_setting": {"interstitial_start_game": true}})");
    EXPECT_EQ(Run()->GetString("new_booster"), "1");
    auto manager = Run();
    EXPECT_EQ(manager->GetString("new_booster"), "0");
    // The server's object replaces the default one whole. The result holds one key, not the nine
    // defaults with one changed, while a key the server does not mention keeps its default.
    EXPECT_EQ(nlohmann::json::parse(manager->GetString("ads_setting")),
              nlohmann::json({{"interstitial_start_game", true}}));
    EXPECT_EQ(manager->GetString("gift_config_v2"), "{}");

    Halvorin::ServiceLocator locator;
    locator.Provide(manager);
    EXPECT_EQ(locator.Resolve<Halvorin::IRemoteConfigManager>()->GetString("new_booster"), "0");
}

TEST(GameRemoteConfigDefaults, BadDefaultsAreNamedAndLeftOut) {
    Engine::LogCapture capture;
    const auto defaults = App::GameRemoteConfigManager::ParseDefaults(
        R"({"a": "x", "n": 3, "f": 0.5, "b": true, "nested": {"k": 1}, "list": [1], "none": null})");
    // Seven entries go in. The text, integer, fraction and boolean stay, and the object, the list
    // and the null are dropped with one error each.
    EXPECT_EQ(defaults.size(), 4u);
    EXPECT_EQ(std::get<std::int64_t>(defaults.at("n")), 3);
    EXPECT_EQ(std::get<double>(defaults.at("f")), 0.5);
    EXPECT_EQ(std::get<bool>(defaults.at("b")), true);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(capture.Contains("\"nested\""));
    EXPECT_TRUE(capture.Contains("\"none\""));

    struct Case {
        std::string text, mentions;
        std::size_t kept;
    };
    // Built by appending: GCC 12 misreports a chain of string concatenations as out of bounds.
    const auto DeeplyNested = [] {
        std::string text = R"({"a": "x", "deep": )";
        text.append(100000, '[');
        text.append(100000, ']');
        text += '}';
        return text;
    };
    // Text that fails as a whole keeps nothing, not even a good "a", whereas one unusable entry
    // costs only itself. 1e400 is beyond a double, so the parser rejects everything;
    // 18446744073709551615 parses as unsigned but exceeds the signed 64-bit maximum, so just "big"
    // is dropped and 1 entry is kept.
    const std::vector<Case> cases = {
        {"{\"a\": ", "malformed JSON: parse error", 0},
        {R"({"a": "x", "big": 1e400})", "malformed JSON: number out of range at line 1, column 19",
         0},
        {R"({"a": "x", "big": 18446744073709551615})", "\"big\" is too large for an integer", 1},
        {DeeplyNested(), "nested deeper than 128 levels", 0},
        {"[1]", "not a JSON object", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        capture.Clear();
        EXPECT_EQ(App::GameRemoteConfigManager::ParseDefaults(c.text).size(), c.kept);
        // Exactly one error per text, which is why the capture is cleared on each pass. The assert
        // also guarantees a first line for the failure message below.
        ASSERT_EQ(capture.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(
            capture.Contains("Remote configuration defaults (Json/remote_config_defaults.json)"));
        EXPECT_TRUE(capture.Contains(c.mentions)) << capture.Lines()[0].message;
    }
}

}  // namespace
