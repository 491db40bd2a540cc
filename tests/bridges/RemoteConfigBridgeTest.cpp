/*
 * Plays several runs of the game over one data folder, each with fresh services and a new manager,
 * to check how remote values travel between runs. A fetch reads the server file and stores its
 * values as text in the state file; the following run makes them active, and the manager falls
 * back to the built-in defaults for the rest. Hence most tests serve a file, run once to fetch and
 * run again to read. The other tests disturb one stage of this path: the network, the server file,
 * the state file or the start-up check.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bridges/LocalServicesFixture.h"
#include "bridges/remoteconfig/FirebaseRemoteConfigManager.h"
#include "bridges/remoteconfig/LocalRemoteConfigService.h"
#include "framework/Services/InvalidCastError.h"

namespace {

using Halvorin::LocalRemoteConfigService;
using Halvorin::LocalServiceSettings;
using Halvorin::RemoteConfigDefaults;

// One default of each kind the getters return. The types are spelled out, so that text and whole
// numbers do not depend on how a bare literal would convert.
RemoteConfigDefaults Defaults() {
    return {{"new_booster", std::string("1")},
            {"gift_config_v2", std::string("{}")},
            {"waves", std::int64_t{5}},
            {"speed", 1.5},
            {"enabled", false}};
}

class RemoteConfigBridgeTest : public LocalServicesFixture {
protected:
    // One run of the game: fresh services over the same data folder, a manager, its start with a
    // one-second limit, and enough time for the fetch.
    std::shared_ptr<Halvorin::Internal::BaseRemoteConfigManager> Run(int fetchDelayMs = 0) {
        auto settings = Settings();
        settings._remoteConfig._delayMs = fetchDelayMs;
        Install(settings);
        auto manager =
            Halvorin::FirebaseRemoteConfigManager::Builder().SetDefaults(Defaults()).Build();
        manager->Initialize(1);
        // Two seconds cover the one-second limit given to Initialize and a fetch that answers
        // without delay, so the run has settled when the manager is returned.
        AdvanceTo(Engine::AsyncLoop::Current().RealNow() + 2);
        return manager;
    }
    void Serve(const std::string& json) {
        WriteFile(LocalRemoteConfigService::ServerFileName, json);
    }
};

TEST_F(RemoteConfigBridgeTest, FetchedValuesTakeEffectInTheNextRun) {
    // No server file exists yet, which counts as an answer with no values and not as a failed
    // fetch.
    auto empty = Run();
    EXPECT_TRUE(empty->IsInitialized()) << "a server without values still answers";
    EXPECT_TRUE(_unobserved.empty());
    EXPECT_EQ(empty->GetLong("waves"), 5);

    Serve(R"({"new_booster": "0", "waves": 8})");
    // This run fetches 8 and stores it, but had nothing fetched earlier to switch to, so its reads
    // still give the default 5.
    auto first = Run();
    EXPECT_TRUE(first->IsInitialized());
    EXPECT_EQ(first->GetString("new_booster"), "1") << "fetched in this run, not yet active";
    EXPECT_EQ(first->GetLong("waves"), 5);

    auto second = Run();
    EXPECT_EQ(second->GetString("new_booster"), "0");
    EXPECT_EQ(second->GetLong("waves"), 8);
    // The value is held as the text "8" and converted on reading, so the same key can be read as a
    // whole number or as a fraction.
    EXPECT_EQ(second->GetDouble("waves"), 8.0) << "remote text converts to any kind it reads as";
    EXPECT_EQ(second->GetString("gift_config_v2"), "{}") << "keys the server lacks keep defaults";

    Serve(R"({"new_booster": "1", "waves": 9})");
    auto third = Run();
    EXPECT_EQ(third->GetLong("waves"), 8) << "the first run after a change reads the earlier value";
    auto fourth = Run();
    EXPECT_EQ(fourth->GetLong("waves"), 9);
    EXPECT_EQ(fourth->GetString("new_booster"), "1");
}

// Without network the request fails, later than the start-up waits.
TEST_F(RemoteConfigBridgeTest, WithoutNetworkEveryReadIsTheDefault) {
    Serve(R"({"waves": 8})");
    // Two runs: nothing fetched, nothing ever activated.
    for (int run = 0; run < 2; ++run) {
        auto settings = Settings();
        // The answer comes first, then the delay in milliseconds: the failure arrives after 5 s,
        // long after the 1 s that Initialize waits.
        settings._remoteConfig = {LocalServiceSettings::Answer::Error, 5000};
        Install(settings);
        auto manager =
            Halvorin::FirebaseRemoteConfigManager::Builder().SetDefaults(Defaults()).Build();
        auto init = manager->Initialize(1);
        const double start = Engine::AsyncLoop::Current().RealNow();
        // These two checks bracket the limit: not done at 0.95 s, done at 1.05 s. Initialize thus
        // finishes on its own limit, with the fetch still open until 5 s.
        AdvanceTo(start + 0.95);
        EXPECT_FALSE(init.IsDone());
        AdvanceTo(start + 1.05);
        EXPECT_TRUE(init.IsDone());
        EXPECT_EQ(manager->GetString("gift_config_v2"), "{}");
        // Past the failure at 5 s. The manager stays uninitialised and the reads are the same as
        // before it, so a late error disturbs nothing.
        AdvanceTo(start + 5.1);
        EXPECT_FALSE(manager->IsInitialized());
        EXPECT_EQ(manager->GetString("gift_config_v2"), "{}");
        EXPECT_EQ(manager->GetLong("waves"), 5);
        EXPECT_FALSE(manager->GetBool("enabled"));
    }
    // The record is not cleared between the rounds, so it holds one error from each of the two
    // runs.
    ASSERT_EQ(_unobserved.size(), 2u) << "each failed fetch is reported";
    EXPECT_NE(_unobserved[0].find("remote configuration fetch"), std::string::npos);
}

TEST_F(RemoteConfigBridgeTest, SlowOrSilentFetchLeavesTheDefaultsUntilItAnswers) {
    Serve(R"({"waves": 8})");
    Run();  // fetches 8
    Serve(R"({"waves": 9})");
    auto settings = Settings();
    // Longer than the one-second limit, so that start-up ends while the fetch is still under way.
    settings._remoteConfig._delayMs = 3000;
    Install(settings);
    auto manager = Halvorin::FirebaseRemoteConfigManager::Builder().SetDefaults(Defaults()).Build();
    auto init = manager->Initialize(1);
    const double start = Engine::AsyncLoop::Current().RealNow();
    AdvanceTo(start + 1.05);
    EXPECT_TRUE(init.IsDone()) << "start-up is not held up by the fetch";
    // Neither 8 nor 9: even the value stored by the last run is not used until the fetch has
    // answered.
    EXPECT_EQ(manager->GetLong("waves"), 5);
    AdvanceTo(start + 3.1);
    EXPECT_TRUE(manager->IsInitialized());
    // The fetch that just answered brought 9, but that is kept for the next run; the switch goes
    // to the 8 stored before it.
    EXPECT_EQ(manager->GetLong("waves"), 8) << "switched late, to what the last run fetched";

    settings._remoteConfig._answer = LocalServiceSettings::Answer::Never;
    Install(settings);
    auto silent = Halvorin::FirebaseRemoteConfigManager::Builder().SetDefaults(Defaults()).Build();
    silent->Initialize(1);
    // Counted from the first manager's start. It lies far past both the limit and the 3 s delay,
    // so what is seen is a fetch that does not answer at all.
    AdvanceTo(start + 30);
    EXPECT_FALSE(silent->IsInitialized());
    EXPECT_EQ(silent->GetLong("waves"), 5);
}

// A remote value that does not read as the kind asked for is reported once and the default
// answers; a key with neither raises as the defaults do.
TEST_F(RemoteConfigBridgeTest, RemoteValueOfTheWrongKindFallsBackToTheDefault) {
    // The three known keys get text that does not read as a number or a truth value, while "extra"
    // has no default to fall back on.
    Serve(R"({"waves": "many", "speed": "fast", "enabled": "maybe", "extra": {"a": [1, 2]}})");
    // The first run fetches these values and the second makes them active; after one run the
    // getters would still read the defaults and convert nothing.
    Run();
    auto manager = Run();
    ASSERT_TRUE(manager->IsInitialized());
    // Starts after both runs, so that the count covers the reads alone.
    Engine::LogCapture capture;
    // Read twice on purpose: four reads of three bad keys must give three errors.
    EXPECT_EQ(manager->GetLong("waves"), 5);
    EXPECT_EQ(manager->GetLong("waves"), 5);
    EXPECT_DOUBLE_EQ(manager->GetDouble("speed"), 1.5);
    EXPECT_FALSE(manager->GetBool("enabled"));
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 3) << "once per key";
    EXPECT_TRUE(capture.Contains("\"waves\""));
    EXPECT_TRUE(capture.Contains("\"many\""));
    // The stored text is written anew from the parsed value, so the spaces of the served file are
    // gone.
    EXPECT_EQ(manager->GetString("extra"), R"({"a":[1,2]})") << "objects arrive as their JSON text";
    // An object's text is no number and there is no default behind it, so the caller gets the
    // exception instead of a made-up value.
    EXPECT_THROW(manager->GetLong("extra"), Halvorin::InvalidCastError);
}

TEST_F(RemoteConfigBridgeTest, MalformedServerFileLogsOneErrorNamingItAndKeepsTheDefaults) {
    Serve(R"({"waves": 8})");
    Run();
    // The doubled comma makes the whole file unusable; the 9 in front of it must not be picked up.
    Serve(R"({"waves": 9,,})");
    Engine::LogCapture capture;
    Engine::AsyncLoop::SetUnobservedErrorHandler(nullptr);  // the game's default: an error line
    auto manager = Run();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(PathOf(LocalRemoteConfigService::ServerFileName)));
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_EQ(manager->GetLong("waves"), 5);
    // What was fetched before the damage is still there for a later good fetch to replace.
    const auto state = nlohmann::json::parse(ReadFile(LocalRemoteConfigService::StateFileName));
    // The failed fetch does record its failure in the state, but leaves the values of the last
    // good one alone. They are kept as text, hence "8" and not 8.
    EXPECT_EQ(state["fetched"]["waves"], "8");
    EXPECT_EQ(state["lastFetchSucceeded"], false);
}

// Every start fetches; one that brings nothing new leaves the state file untouched (a rewrite
// by rename costs a file-system commit), one that does still writes it.
TEST_F(RemoteConfigBridgeTest, AFetchThatChangesNothingDoesNotRewriteTheStateFile) {
    const std::string path = PathOf(LocalRemoteConfigService::StateFileName);
    // Which file it is, and when it was last changed: a rewrite may reuse the inode number.
    auto inode = [&path] {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) return std::string();
        return std::to_string(st.st_ino) + "@" + std::to_string(st.st_ctim.tv_sec) + "." +
               std::to_string(st.st_ctim.tv_nsec);
    };
    Serve(R"({"waves": 8})");
    Run();
    Run();  // activates what the first fetched
    // Taken after two runs because each had something to write: the first the fetched 8, the
    // second its activation. From here on an unchanged server gives nothing new.
    const std::string settled = inode();
    ASSERT_NE(settled, "");
    EXPECT_EQ(Run()->GetLong("waves"), 8);
    EXPECT_EQ(inode(), settled) << "the same state was written again";

    Serve(R"({"waves": 9})");
    // This run still reads 8, but fetches 9, and that difference is what makes it write.
    Run();
    EXPECT_NE(inode(), settled);
    EXPECT_EQ(nlohmann::json::parse(
                  ReadFile(LocalRemoteConfigService::StateFileName))["fetched"]["waves"],
              "9");
    std::filesystem::remove(path);
    // The 9 fetched before existed only in that file. Fresh services hold no copy of it, so the
    // run is back at the default.
    EXPECT_EQ(Run()->GetLong("waves"), 5) << "a state file removed meanwhile is gone";
    EXPECT_NE(inode(), "") << "and written again by the fetch";
}

// The state file is the game's own; whatever it holds that SaveState would not have written
// marks it as damaged: reported once, set aside, and the run starts without fetched values.
TEST_F(RemoteConfigBridgeTest, DamagedStateFileIsSetAsideAndTheRunStartsClean) {
    const std::string path = PathOf(LocalRemoteConfigService::StateFileName);
    // What is placed at the state file's path, and a part of the one error it must cause.
    struct Case {
        std::string text;  // "FIFO" and "folder" make one instead
        std::string mentions;
    };
    // The first and the last four differ in kind from the rest: some texts do not parse, some
    // parse but hold the wrong type at a known place, and the last two are not files at all. The
    // message must say which place is wrong and quote what stands there, as in "fetched.waves"
    // being 8 where text is required.
    const std::vector<Case> cases = {
        {"{not json", "malformed JSON"},
        {R"({"lastFetchSucceeded": "yes"})",
         "\"lastFetchSucceeded\" is \"yes\", not true or false"},
        {R"({"fetched": {"waves": 8}})", "\"fetched.waves\" is 8, not text"},
        {R"({"active": []})", "\"active\" is [], not an object"},
        {"[]", "not a JSON object"},
        {R"({"lastFetchSucceeded": 1e400})", "number out of range"},
        {R"({"fetched": )" + std::string(100000, '[') + std::string(100000, ']') + "}",
         "nested deeper than 128 levels"},
        {"FIFO", "it is a FIFO, not a file"},
        {"folder", "it is a folder, not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        // Empties the folder, which removes the state, the set-aside copy and any FIFO or folder
        // of the previous case. The folder keeps its name, so path stays valid.
        FreshCase();
        if (c.text == "FIFO") {
            ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
        } else if (c.text == "folder") {
            std::filesystem::create_directory(path);
        } else {
            WriteFile(LocalRemoteConfigService::StateFileName, c.text);
        }
        // The server file is good in each case, so the one error counted below can come from the
        // state alone.
        Serve(R"({"waves": 8})");
        Engine::LogCapture capture;
        auto manager = Run();
        ASSERT_EQ(capture.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(capture.Contains(path));
        EXPECT_TRUE(capture.Contains(c.mentions)) << capture.Lines()[0].message;
        // The nested case holds 200000 brackets, so the message has to cut short what it quotes.
        EXPECT_LT(capture.Lines()[0].message.size(), 500u);
        // symlink_status looks at the directory entry without opening it, so the check works alike
        // for a file, a folder and a FIFO, which could block if opened.
        EXPECT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(path + ".damaged")));
        EXPECT_EQ(manager->GetLong("waves"), 5);
        // The run above had already fetched 8 into a new state file, so the damage costs one run
        // on the defaults and no more.
        EXPECT_EQ(Run()->GetLong("waves"), 8) << "the fetch writes a fresh state";
    }
}

TEST_F(RemoteConfigBridgeTest, AServerFileWithAnOversizedNumberFailsTheFetchNamingIt) {
    Serve(R"({"waves": 8, "speed": 1e400})");
    Engine::LogCapture capture;
    Engine::AsyncLoop::SetUnobservedErrorHandler(nullptr);  // the game's default: an error line
    auto manager = Run();
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    // The position is where the number begins: in {"waves": 8, "speed": 1e400} the 1 of 1e400 is
    // the 23rd character.
    EXPECT_TRUE(capture.Contains(PathOf(LocalRemoteConfigService::ServerFileName) +
                                 "': malformed JSON: number out of range at line 1, column 23"));
    // "waves" is valid and stands before the bad number, yet no later run sees its 8: a server
    // file is taken as a whole or not at all.
    EXPECT_EQ(Run()->GetLong("waves"), 5);
}

TEST_F(RemoteConfigBridgeTest, FailedStartUpCheckAnswersFalse) {
    Serve(R"({"waves": 8})");
    // Leaves a fetched 8 ready, so that the default read below is due to the refused check and not
    // to an empty state.
    Run();
    auto settings = Settings();
    // The Firebase answer decides the start-up check, while the remote configuration settings keep
    // their defaults and would have answered.
    settings._firebase._answer = LocalServiceSettings::Answer::Error;
    Install(settings);
    auto manager = Halvorin::FirebaseRemoteConfigManager::Builder().SetDefaults(Defaults()).Build();
    manager->Initialize(1);
    AdvanceTo(Engine::AsyncLoop::Current().RealNow() + 2);
    EXPECT_FALSE(manager->IsInitialized());
    EXPECT_EQ(manager->GetLong("waves"), 5);
    EXPECT_TRUE(_unobserved.empty()) << "a refused check is an answer, not an error";
}

}  // namespace
