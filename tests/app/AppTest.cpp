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
    for (const char* flag :
         {"--headless", "--data-dir", "--resources", "--seed", "--fps", "--seconds", "--scene",
          "--input", "--commands", "--autopilot", "--trace", "--dump-state", "--check-content",
          "--screenshot-after", "--record", "--replay"}) {
        EXPECT_THAT(help.out, HasSubstr(flag));
    }
}

TEST_F(App, ABadCommandLineIsOneLineOnStderrAndExitCode2) {
    const std::string missing = (_dir / "missing.jsonl").string();
    const std::string badInput =
        File("bad-input.jsonl", "{\"t\": 0, \"down\": [1, 2]}\n{\"t\": 1, \"down\": [1, 2]\n")
            .string();
    const std::string badRecording =
        File("bad.recording.jsonl",
             "{\"recording\": 1, \"seed\": 1, \"now\": 0, \"scene\": \"Level1\", "
             "\"autopilot\": false, \"commands\": false, \"screen\": [540, 960, 96], "
             "\"saved\": {}}\n{\"f\": 1, \"dt\": 0.02}\n{\"f\": 3, \"dt\": 0.02}\n")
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
        {{"--headless", "--record", (_dir / "r.jsonl").string()},
         "velmora: --record records a window run; it cannot go with --headless",
         {}},
        {{"--replay", missing}, "velmora: --replay: " + missing + ": cannot be read", {}},
        {{"--replay", badInput, "--scene", "Level1"},
         "velmora: --replay cannot go with --scene: the recording brings its own",
         {}},
        {{"--replay", badInput}, "velmora: --replay: " + badInput + ":1: not a recording", {}},
        {{"--replay", badRecording},
         "velmora: --replay: " + badRecording + ":3: frame 3 out of order (expected 2)",
         {}},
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

// The hash of the dumped state is the replay's proof: equal hashes, equal battles.
std::string HashOf(const fs::path& dump) {
    return nlohmann::json::parse(ReadAll(dump)).value("hash", "");
}

TEST_F(App, AWindowRunRecordedAndReplayedHeadlessEndsInTheSameState) {
    const fs::path recording = _dir / "run.recording.jsonl";
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0.5, \"cmd\": \"add_coin\", \"data\": \"40\"}\n");
    const fs::path windowDump = _dir / "window.json", replayDump = _dir / "replay.json";
    // Unseeded: the window picks its own seed, and the recording must carry it. The autopilot's
    // pointer is the game's own: not recorded, raised again by the replay.
    const RunResult window =
        Run({"--data-dir", DataDir(), "--scene", "Level1", "--seconds", "6", "--dev-commands",
             "--autopilot", "--commands", commands.string(), "--record", recording.string(),
             "--dump-state", windowDump.string()},
            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(window.code, 0) << window.err;
    const RunResult replay =
        Run({"--replay", recording.string(), "--dump-state", replayDump.string()});
    ASSERT_EQ(replay.code, 0) << replay.err;
    const auto a = nlohmann::json::parse(ReadAll(windowDump));
    const auto b = nlohmann::json::parse(ReadAll(replayDump));
    EXPECT_EQ(a["run"], b["run"]);
    EXPECT_EQ(a["saved"]["coin"], 40) << "the command reached the window run";
    EXPECT_EQ(b["saved"]["coin"], 40) << "and the replay";
    ASSERT_EQ(a["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(a["hash"], b["hash"]);

    // A replay starts from the recorded preferences, whatever its own folder holds.
    const fs::path again = _dir / "again.json";
    ASSERT_EQ(Run({"--headless", "--data-dir", DataDir(), "--seconds", "0.1", "--commands",
                   commands.string()})
                  .code,
              0);
    ASSERT_EQ(Run({"--replay", recording.string(), "--data-dir", DataDir(), "--dump-state",
                   again.string()})
                  .code,
              0);
    EXPECT_EQ(HashOf(again), a["hash"]);
}

TEST_F(App, TheCommittedLevel1RecordingReplaysToItsCommittedHash) {
    // A window run of Level1 under the autopilot, with a developer command, that wins.
    // After a deliberate change to the battle, tools/refresh-replay-hash stores the new hash.
    const std::string data = VELMORA_SOURCE_RESOURCES "/../tests/app/data/";
    const fs::path dump = _dir / "state.json";
    const RunResult r =
        Run({"--replay", data + "Level1Recording.jsonl", "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string expected = ReadAll(data + "Level1Recording.hash");
    expected.erase(expected.find_last_not_of("\n") + 1);
    EXPECT_EQ(HashOf(dump), expected);
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dump))["run"]["_gameState"], "Won");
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
    EXPECT_THAT(
        Lines(broken.out),
        ::testing::UnorderedElementsAre(
            StartsWith("Json/Data.json: malformed JSON: parse error at line 1"),
            "Prefabs/Sound.json: components[0] (AudioSource) field \"clip\": audio clip "
            "\"Audio/none\" not found",
            "Scenes/Start.json: objects[0].components[0] (Camera) field \"size\": unknown field"));
}
