#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/store/PrefStore.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Each test gets a folder for its files and runs the program with its stdout and stderr
// captured; environment entries "NAME=value" are added for the child only.
class App : public ::testing::Test {
protected:
    fs::path File(const std::string& name, const std::string& content) const {
        return _folder.Write(name, content);
    }
    std::string DataDir() const { return (_dir / "data").string(); }

    RunResult Run(const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) const {
        const fs::path out = _dir / "stdout.txt", err = _dir / "stderr.txt";
        std::vector<char*> argv;
        std::string binary = VELMORA_BINARY;
        argv.push_back(binary.data());
        std::vector<std::string> copies = args;
        for (auto& a : copies)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            for (const auto& entry : env)
                putenv(const_cast<char*>(entry.c_str()));
            execv(binary.c_str(), argv.data());
            _exit(127);
        }
        RunResult result;
        int status = 0;
        waitpid(pid, &status, 0);
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadAll(out);
        result.err = ReadAll(err);
        return result;
    }

    TempFolder _folder{"velmora-app"};
    const fs::path _dir = _folder.path();
};

}  // namespace

TEST_F(App, VersionAndHelp) {
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out, "velmora " VELMORA_VERSION "\n");
    EXPECT_EQ(version.err, "");

    RunResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, StartsWith("Usage: velmora"));
    for (const char* flag : {"--headless", "--data-dir", "--resources", "--seed", "--fps", "--now",
                             "--seconds", "--scene", "--input", "--commands", "--autopilot",
                             "--trace", "--dump-state", "--check-content", "--screenshot-after"}) {
        EXPECT_THAT(help.out, HasSubstr(flag));
    }
}

TEST_F(App, ABadCommandLineIsOneLineOnStderrAndExitCode2) {
    const std::string missing = (_dir / "missing.jsonl").string();
    const std::string badInput =
        File("bad-input.jsonl", "{\"t\": 0, \"down\": [1, 2]}\n{\"t\": 1, \"down\": [1, 2]\n")
            .string();
    const std::string badCommands =
        File("bad-commands.jsonl", "{\"t\": 1, \"data\": \"x\"}\n").string();
    struct Case {
        std::vector<std::string> args;
        std::string expected;
        std::vector<std::string> env;
    };
    const std::vector<Case> cases = {
        {{"--bogus"}, "velmora: unknown flag \"--bogus\"", {}},
        {{"--headless", "stray"}, "velmora: unexpected argument \"stray\"", {}},
        {{"--headless", "--seed"}, "velmora: --seed needs a value", {}},
        {{"--headless", "--seed", "-4"}, "velmora: --seed: \"-4\" is not a whole number", {}},
        {{"--headless", "--fps", "abc"}, "velmora: --fps: \"abc\" is not a frame rate", {}},
        {{"--headless", "--seconds", "1s"}, "velmora: --seconds: \"1s\" is not a number", {}},
        {{"--headless", "--now", "-5"},
         "velmora: --now: \"-5\" is not a whole number of seconds",
         {}},
        {{"--headless", "--now", "1e9"}, "velmora: --now: \"1e9\" is not a whole number", {}},
        {{"--headless", "--version=1"}, "velmora: --version takes no value", {}},
        {{"--screenshot-after", "soon", "a.png"},
         "velmora: --screenshot-after: \"soon\" is not a number of seconds",
         {}},
        {{"--screenshot-after", "1"}, "velmora: --screenshot-after needs a PNG path", {}},
        {{"--headless", "--screenshot-after", "1", "a.png"},
         "velmora: --screenshot-after needs the window",
         {}},
        {{"--data-dir", DataDir(), "--screenshot-after", "1", _dir.string()},
         "velmora: --screenshot-after: cannot write",
         {"SDL_VIDEODRIVER=dummy"}},
        {{"--headless", "--data-dir", DataDir(), "--input", missing},
         "velmora: --input: " + missing + ": cannot be read",
         {}},
        {{"--headless", "--data-dir", DataDir(), "--input", badInput},
         "velmora: --input: " + badInput + ":2: malformed JSON",
         {}},
        {{"--headless", "--data-dir", DataDir(), "--commands", badCommands},
         "velmora: --commands: " + badCommands + ":1: missing \"cmd\"",
         {}},
        {{"--headless", "--data-dir", DataDir(), "--scene", "Nope"},
         "velmora: --scene: no scene \"Nope\"",
         {}},
        {{"--headless", "--resources", (_dir / "none").string()}, "velmora: --resources:", {}},
        {{"--data-dir", DataDir()}, "velmora: no display", {"SDL_VIDEODRIVER=bogus"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args.back());
        const RunResult r = Run(c.args, c.env);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        const auto lines = Lines(r.err);
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_THAT(lines[0], StartsWith(c.expected));
    }
}

TEST_F(App, HeadlessRunTracesTheSceneAndScriptsAndDumpsTheStore) {
    {
        // A preference saved by an earlier run shows in the dump.
        Engine::PrefStore store(DataDir());
        store.SetInt("coins", 250);
        store.SetString("name", "pilot");
        ASSERT_TRUE(store.Flush());
    }
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    const fs::path input = File("input.jsonl",
                                "{\"t\": 0.2, \"down\": [540, 1500]}\n"
                                "{\"t\": 0.4, \"move\": [560, 1400]}\n"
                                "{\"t\": 0.6, \"up\": [560, 1400]}\n");
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0.5, \"cmd\": \"add_coin\", \"data\": \"500\"}\n");
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--fps", "30", "--seconds", "1", "--seed", "7",
             "--input", input.string(), "--commands", commands.string(), "--trace", trace.string(),
             "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;

    const auto lines = Lines(ReadAll(trace));
    ASSERT_FALSE(lines.empty());
    std::vector<nlohmann::json> scenes, commandLogs, sounds;
    long lastFrame = -1;
    for (const auto& text : lines) {
        const auto line = nlohmann::json::parse(text);
        ASSERT_TRUE(line["frame"].is_number_integer()) << text;
        ASSERT_TRUE(line["t"].is_number()) << text;
        ASSERT_TRUE(line["rt"].is_number()) << text;
        ASSERT_TRUE(line["kind"].is_string()) << text;
        ASSERT_TRUE(line["name"].is_string()) << text;
        EXPECT_GE(line["frame"].get<long>(), lastFrame) << "lines in frame order";
        lastFrame = line["frame"];
        if (line["kind"] == "scene") scenes.push_back(line);
        if (line["kind"] == "audio") sounds.push_back(line);
        if (line["kind"] == "log" &&
            line["message"].get<std::string>().find("add_coin") != std::string::npos) {
            commandLogs.push_back(line);
        }
    }
    ASSERT_EQ(scenes.size(), 1u);
    EXPECT_EQ(scenes[0]["name"], "EngineTest");
    EXPECT_EQ(scenes[0]["frame"], 0);
    ASSERT_EQ(sounds.size(), 1u) << "the scene's sound plays on awake; the beacons' do not";
    EXPECT_EQ(sounds[0]["name"], "Audio/tap");
    ASSERT_EQ(commandLogs.size(), 1u) << "the command reached the (not yet installed) receiver";
    EXPECT_EQ(commandLogs[0]["frame"], 15) << "t 0.5 at 30 fps";
    EXPECT_NEAR(commandLogs[0]["rt"].get<double>(), 0.5, 1e-5);
    EXPECT_LE(lastFrame, 30);

    const auto state = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(state["saved"]["coins"], 250) << "keys the game does not use are kept";
    EXPECT_EQ(state["saved"]["name"], "pilot");
    EXPECT_EQ(state["saved"]["rateCount"], 1) << "the game's own keys are saved at quit";
    EXPECT_EQ(state["run"]["_gameState"], "Home") << "the run fields come from the game";
}

TEST_F(App, ScriptedPressesDriveTheScreensThroughTheEventSystemAndAreTraced) {
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    const fs::path input =
        File("input.jsonl",
             "{\"t\": 0.5, \"press\": \"ScreenGallery.OnClickAddCoins\", \"arg\": 1000}\n"
             "{\"t\": 1, \"press\": \"ScreenGallery.OnClickConfirm\"}\n"
             // Under the dialog's dim: the dim takes the tap and closes the dialog.
             "{\"t\": 1.5, \"press\": \"ScreenGallery.OnClickReward\"}\n"
             "{\"t\": 2, \"press\": \"ScreenGallery.OnClickConfirm\"}\n"
             "{\"t\": 2.5, \"press\": \"UIConfirm.OnClickNo\"}\n"
             "{\"t\": 3, \"press\": \"UIConfirm.OnClickNo\"}\n"  // closed: finds nothing
             "{\"t\": 3.5, \"press\": \"Boosters\"}\n"           // the launcher, by name
             "{\"t\": 4, \"type\": \"hello\"}\n");
    const RunResult r =
        Run({"--headless", "--scene", "ScreensTest", "--data-dir", DataDir(), "--seconds", "4.5",
             "--input", input.string(), "--trace", trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> screens, errors;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "screen")
            screens.push_back(line["name"].get<std::string>() + " " +
                              line["state"].get<std::string>() + " " +
                              std::to_string(line["frame"].get<int>()));
        if (line["kind"] == "log" && line["name"] == "error") errors.push_back(line["message"]);
    }
    EXPECT_EQ(screens, (std::vector<std::string>{
                           "UITopAssets open 1", "UIConfirm open 60", "UIConfirm close 90",
                           "UIConfirm open 120", "UIConfirm close 150", "UIInfoBooster open 210",
                           "UIInfoBooster close 270", "UITopAssets close 270"}))
        << "the run's end closes what is still open";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], StartsWith("--input: press \"UIConfirm.OnClickNo\" at 3 s: no "
                                      "active button bound to it"));
    EXPECT_EQ(errors[1], "--input: type \"hello\": no input field is being edited");
    const auto state = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(state["screens"], nlohmann::json({"UIInfoBooster", "UITopAssets"}));
    EXPECT_EQ(state["saved"]["coin"], 1000);
}

// Level1 played headless by the autopilot, end to end: the trace shows the waves, the enemies'
// shots and the win; the dump shows the run, with coins collected beyond the level's reward.
TEST_F(App, TheAutopilotFightsThroughLevel1AndTheDumpHoldsTheRun) {
    const fs::path trace = _dir / "trace.jsonl";
    const fs::path dump = _dir / "state.json";
    const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1",
                             "--seconds", "90", "--seed", "3", "--autopilot", "--trace",
                             trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;

    std::vector<double> titles, won;
    int errors = 0, shots = 0;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "event" && line["name"] == "ShowWaveTitle") titles.push_back(line["t"]);
        if (line["kind"] == "event" && line["name"] == "Won") won.push_back(line["t"]);
        if (line["kind"] == "battle" && line["name"] == "EnemyShot") ++shots;
        if (line["kind"] == "log" && line["name"] == "error") ++errors;
    }
    ASSERT_EQ(titles.size(), 3u) << "at the start of the level and after waves 1 and 2";
    ASSERT_EQ(won.size(), 1u);
    EXPECT_LT(titles[0], 0.02) << "on the level's first frame";
    EXPECT_GT(won[0], titles[2] + 9.9) << "the check comes back 10 s after a clear";
    EXPECT_GT(shots, 5) << "enemies fire";
    EXPECT_EQ(errors, 0);

    const auto state = nlohmann::json::parse(ReadAll(dump));
    const auto& run = state["run"];
    EXPECT_EQ(run["_gameState"], "Won");
    EXPECT_EQ(run["_currentWave"], 4);
    EXPECT_EQ(run["_maxWave"], 3);
    EXPECT_GT(run["_earnCoin"].get<int>(), 200) << "level 1's reward from Json/Data and coins";
    EXPECT_GT(run["_earnScore"].get<int>(), 200);
    const auto& saved = state["saved"];
    for (const char* key :
         {"level", "coin", "gem", "energy", "rateStar", "rateActive", "rateCount", "soundVolume",
          "musicVolume", "shipSelected", "dailygifttimepoint", "luckywheelspincount",
          "levelDamageHammer", "lockThunder", "BoosterHeart", "star_manager", "version"}) {
        EXPECT_TRUE(saved.contains(key)) << key;
    }
}

TEST_F(App, TheAutopilotWinsLevel1WithoutAnInputScript) {
    const fs::path trace = _dir / "trace.jsonl";
    for (const bool autopilot : {false, true}) {
        std::vector<std::string> args{"--headless", "--data-dir", DataDir(),     "--scene",
                                      "Level1",     "--seconds",  "90",          "--seed",
                                      "5",          "--trace",    trace.string()};
        if (autopilot) args.push_back("--autopilot");
        const RunResult r = Run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        int won = 0;
        for (const auto& text : Lines(ReadAll(trace))) {
            const auto line = nlohmann::json::parse(text);
            if (line["kind"] == "event" && line["name"] == "Won") ++won;
        }
        EXPECT_EQ(won, autopilot ? 1 : 0) << (autopilot ? "with" : "without") << " the autopilot";
    }
}

TEST_F(App, DeveloperCommandsFromTheCommandsFileChangeTheSavedCoins) {
    const fs::path commands = File("commands.jsonl",
                                   "{\"t\": 0.5, \"cmd\": \"add_coin\", \"data\": \"500\"}\n"
                                   "{\"t\": 0.6, \"cmd\": \"add_coin\", \"data\": \"abc\"}\n"
                                   "{\"t\": 0.7, \"cmd\": \"add_gem\", \"data\": \"7\"}\n");
    const fs::path dump = _dir / "state.json";
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1", "--seconds", "1",
             "--commands", commands.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto saved = nlohmann::json::parse(ReadAll(dump))["saved"];
    EXPECT_EQ(saved["coin"], 500) << "\"abc\" adds nothing";
    EXPECT_EQ(saved["gem"], 7);
}

TEST_F(App, WindowModeRunsTheSameSceneAndQuitsCleanly) {
    const fs::path trace = _dir / "trace.jsonl";
    const fs::path commands = File("commands.jsonl", "{\"t\": 0.1, \"cmd\": \"ping\"}\n");
    const RunResult r = Run({"--data-dir", DataDir(), "--seconds", "0.3", "--trace", trace.string(),
                             "--commands", commands.string()},
                            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = Lines(ReadAll(trace));
    ASSERT_FALSE(lines.empty());
    // Log lines may come first (a debug build's developer tools announce themselves).
    nlohmann::json firstScene;
    for (const auto& text : lines) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene") {
            firstScene = line;
            break;
        }
    }
    ASSERT_FALSE(firstScene.is_null());
    EXPECT_EQ(firstScene["name"], "EngineTest");
    EXPECT_EQ(firstScene["frame"], 0) << "loaded before the first frame";
    const auto last = nlohmann::json::parse(lines.back());
    EXPECT_THAT(last.value("message", ""), HasSubstr("ping")) << "frames ran and took commands";
    EXPECT_GT(last["frame"].get<long>(), 0);
}

TEST_F(App, WindowModeWritesAScheduledScreenshotAndQuits) {
    const fs::path shot = _dir / "shots" / "view.png";
    const RunResult r = Run({"--data-dir", DataDir(), "--screenshot-after", "1", shot.string()},
                            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string png = ReadAll(shot);
    ASSERT_GT(png.size(), 8u) << "no screenshot at " << shot;
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST_F(App, CheckContentPassesOnTheShippedResourcesAndListsProblemsOfABrokenFolder) {
    const RunResult shipped = Run({"--check-content"});
    EXPECT_EQ(shipped.code, 0) << shipped.out;
    EXPECT_EQ(shipped.out, "");

    File(
        "broken/Scenes/Start.json",
        R"({"name": "Start", "objects": [{"name": "Cam", "components": [{"type": "Camera", "size": 5}]}]})");
    File("broken/Prefabs/Sound.json",
         R"({"components": [{"type": "AudioSource", "clip": "Audio/none"}]})");
    File("broken/Json/Data.json", "{\"rewards\": [");
    const RunResult broken = Run({"--check-content", "--resources", (_dir / "broken").string()});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err, "");
    // A folder without the game's screens lacks their templates too; those lines are the
    // screens' own tests' business.
    std::vector<std::string> problems;
    int missingScreens = 0;
    for (const auto& line : Lines(broken.out)) {
        if (line.find(": missing: the template of screen ") != std::string::npos) {
            ++missingScreens;
        } else {
            problems.push_back(line);
        }
    }
    EXPECT_GT(missingScreens, 0);
    EXPECT_THAT(
        problems,
        ::testing::UnorderedElementsAre(
            StartsWith("Json/Data.json: malformed JSON: parse error at line 1"),
            "Prefabs/Sound.json: components[0] (AudioSource) field \"clip\": audio clip "
            "\"Audio/none\" not found",
            "Scenes/Start.json: objects[0].components[0] (Camera) field \"size\": unknown field"));
}

TEST_F(App, TheWallClockStartsAtNowAndNoFramesRunWhileTheAppIsAwayUntilItQuits) {
    const fs::path input = File("app.jsonl",
                                "{\"t\": 0.5, \"app\": \"background\"}\n"
                                "{\"t\": 0.8, \"app\": \"foreground\"}\n"
                                "{\"t\": 1.0, \"app\": \"quit\"}\n");
    const fs::path dump = _dir / "state.json";
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1", "--fps", "10", "--seconds",
             "5", "--now", "1700000000", "--input", input.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto state = nlohmann::json::parse(ReadAll(dump));
    const auto conversions =
        nlohmann::json::parse(state["saved"]["conversion_manager"].get<std::string>());
    EXPECT_EQ(conversions["TimePoint"], 1700000000) << "the install time is the --now clock";
    // Frames 1-4 and 8-10 of a tenth of a second: away from 0.5 to 0.8, gone after 1.0.
    EXPECT_NEAR(state["run"]["_earnTime"].get<double>(), 0.7, 0.05);
    EXPECT_EQ(state["notifications"], nlohmann::json::array());
}

TEST_F(App, ANotificationDueWhileTheGameWasClosedIsShownAtTheNextStartAndNoLongerPending) {
    File("data/notifications.jsonl",
         R"({"call":"register_channel","at":1,"channel":"velmora_chanel0",)"
         R"("channelName":"Default Channel","importance":4,"description":"Generic notifications"})"
         "\n"
         R"({"call":"schedule","at":1,"channel":"velmora_chanel0","title":"Velmora",)"
         R"("text":"Your hourly gift is ready","due":1700009800,"dueUtc":"2023-11-15T00:56:40Z"})"
         "\n");
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    auto run = [&](const char* now) {
        const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--seconds", "0.1", "--now",
                                 now, "--trace", trace.string(), "--dump-state", dump.string()});
        EXPECT_EQ(r.code, 0) << r.err;
        std::vector<nlohmann::json> shown;
        for (const auto& text : Lines(ReadAll(trace))) {
            const auto line = nlohmann::json::parse(text);
            if (line["kind"] == "notification") shown.push_back(line);
        }
        return std::pair(shown, nlohmann::json::parse(ReadAll(dump))["notifications"]);
    };
    const auto [before, pendingBefore] = run("1700009799");
    EXPECT_TRUE(before.empty());
    ASSERT_EQ(pendingBefore.size(), 1u);
    EXPECT_EQ(pendingBefore[0]["text"], "Your hourly gift is ready");
    EXPECT_EQ(pendingBefore[0]["dueUtc"], "2023-11-15T00:56:40Z");

    const auto [after, pendingAfter] = run("1700009800");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["name"], "shown");
    EXPECT_EQ(after[0]["text"], "Your hourly gift is ready");
    EXPECT_EQ(pendingAfter, nlohmann::json::array());
    EXPECT_THAT(ReadAll(fs::path(DataDir()) / "notifications.jsonl"),
                HasSubstr("{\"call\":\"shown\",\"at\":1700009800,"));
}
