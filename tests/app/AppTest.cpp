/*
 * Runs the built program as a child process and checks its exit code, its two output streams and
 * the files it leaves: trace, state dump, frame times, recordings and the data folder. The fixture
 * gives each test its own folder. Run is Start followed by Finish; tests that signal or disturb a
 * running program call the two apart, with Running in between. Results are mostly JSON lines, read
 * back through ReadAll and Lines. The later tests also open the SQLite store themselves, before
 * the program starts, after it has ended, or to hold it locked meanwhile.
 */
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/TempFolder.h"
#include "engine/core/Log.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/PrefStore.h"

using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

namespace fs = std::filesystem;

struct RunResult {
    // The tests expect 0 for a good run, 1 for content problems, 2 for a refused start and 3 when
    // something could not be saved or written. A program ended by a signal gets 128 plus the
    // signal's number.
    int code = -1;
    std::string out;
    std::string err;
};

// A file that cannot be opened gives an empty string rather than an error, which lets Running poll
// a trace that does not exist yet. Tests that need the content therefore check it for being
// non-empty, or let the JSON parser throw on it.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits at newlines and drops them: "a\nb\n" gives two lines, not three, and an empty text gives
// none. The count can thus be compared directly with the number of messages on stderr.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A --frame-times file: its start-up steps' names in order, and its frame lines.
struct FrameTimesFile {
    std::vector<std::string> steps;
    std::vector<nlohmann::json> frames;
};

// Sorts the lines by the key they hold, keeping the file's order within each list. A malformed
// line makes the parser throw, which fails the calling test.
FrameTimesFile ReadFrameTimes(const fs::path& path) {
    FrameTimesFile file;
    for (const auto& text : Lines(ReadAll(path))) {
        const auto line = nlohmann::json::parse(text);
        if (line.contains("step")) file.steps.push_back(line["step"]);
        if (line.contains("frame")) file.frames.push_back(line);
    }
    return file;
}

// Each test gets a folder for its files and runs the program with its stdout and stderr
// captured; environment entries "NAME=value" are added for the child only.
class App : public ::testing::Test {
protected:
    // The name may hold subfolders, as in "broken/Scenes/Start.json". Names beginning with "data/"
    // land in the folder that DataDir names, which is how some tests prepare the program's data
    // before it starts.
    fs::path File(const std::string& name, const std::string& content) const {
        return _folder.Write(name, content);
    }
    // Only names the folder and does not create it. A test that needs it to exist before the
    // program runs creates it or opens a store in it.
    std::string DataDir() const { return (_dir / "data").string(); }

    // Blocks until the program has ended, with Finish's default limit of 120 s.
    RunResult Run(const std::vector<std::string>& args,
                  const std::vector<std::string>& env = {}) const {
        return Finish(Start(args, env));
    }

    // The program running in the background; Finish waits for it (and kills it after
    // `timeoutSeconds`, so that a hang fails the test instead of holding it).
    pid_t Start(const std::vector<std::string>& args,
                const std::vector<std::string>& env = {}) const {
        // The names are fixed, and each Start truncates both files. Only one program can be in
        // flight per test, and a result must be collected with Finish before the next Start
        // replaces its output.
        const fs::path out = _dir / "stdout.txt", err = _dir / "stderr.txt";
        std::vector<char*> argv;
        std::string binary = VELMORA_BINARY;
        argv.push_back(binary.data());
        // execv wants pointers to writable characters, while args is const. The copies own that
        // text, and the pointers into them stay valid because the vector is not changed after they
        // are taken.
        std::vector<std::string> copies = args;
        for (auto& a : copies)
            argv.push_back(a.data());
        // execv finds the end of the argument list by this null pointer.
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            // From here on this is the child. The files replace descriptors 1 and 2 before execv,
            // and the new program inherits them, so even its earliest messages are captured.
            const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(o, 1);
            dup2(e, 2);
            // putenv keeps the pointer it is given instead of copying the text. That is fine here,
            // as env lives on in the child's memory until execv replaces it. The parent's own
            // environment is not changed, since this runs after the fork.
            for (const auto& entry : env)
                putenv(const_cast<char*>(entry.c_str()));
            execv(binary.c_str(), argv.data());
            // Reached only when execv fails. _exit ends the child without running the exit
            // handlers or flushing the buffers it inherited from the test process, which would
            // repeat the test output. 127 is the code shells use for a command that was not found.
            _exit(127);
        }
        return pid;
    }
    // Collects the child started by Start and must be called once for each pid, since waitpid
    // reaps the process. The output files are read only after it has ended, so they are complete.
    RunResult Finish(pid_t pid, double timeoutSeconds = 120) const {
        RunResult result;
        int status = 0;
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        // With WNOHANG, waitpid returns 0 while the child is still running, so the loop can watch
        // the deadline between polls 10 ms apart.
        while (waitpid(pid, &status, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > deadline) {
                kill(pid, SIGKILL);
                // Waits without WNOHANG this time: SIGKILL cannot be caught, so the child ends
                // soon, and this call both reaps it and fills in status. The code then comes out
                // as 128 + 9 = 137.
                waitpid(pid, &status, 0);
                ADD_FAILURE() << "the program did not end within " << timeoutSeconds << " s";
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        // A normal exit gives its own code. An end by signal is mapped as shells do it: SIGTERM,
        // number 15, gives 143, which no test here mistakes for a clean quit.
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        result.out = ReadAll(_dir / "stdout.txt");
        result.err = ReadAll(_dir / "stderr.txt");
        return result;
    }
    // Waits until the trace shows the program running frames.
    bool Running(const fs::path& trace, double timeoutSeconds = 30) const {
        const auto deadline =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(timeoutSeconds);
        while (std::chrono::steady_clock::now() < deadline) {
            // Reads the whole trace again on each round, 20 ms apart, as the program is still
            // adding to it.
            for (const auto& text : Lines(ReadAll(trace))) {
                // The last line may be only half written when it is read. Parsing with exceptions
                // off marks such a line as discarded, and the next round sees it complete.
                const auto line = nlohmann::json::parse(text, nullptr, false);
                // Frame 0 is the start-up, so lines written while loading do not count. A line of
                // frame 2 or later shows that the main loop has gone round. A line without a frame
                // counts as 0.
                if (!line.is_discarded() && line.value("frame", 0) >= 2) return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }

    // Must stay declared above _dir, which is initialised from it; members are initialised in
    // declaration order.
    TempFolder _folder{"velmora-app"};
    const fs::path _dir = _folder.path();
};

}  // namespace

TEST_F(App, VersionAndHelp) {
    RunResult version = Run({"--version"});
    EXPECT_EQ(version.code, 0);
    // VELMORA_VERSION is a string literal set by the build, joined with its neighbours by the
    // compiler. The whole output is compared, so one extra line on stdout fails the test.
    EXPECT_EQ(version.out, "velmora " VELMORA_VERSION "\n");
    EXPECT_EQ(version.err, "");

    RunResult help = Run({"--help"});
    EXPECT_EQ(help.code, 0);
    EXPECT_THAT(help.out, StartsWith("Usage: velmora"));
    // Looks only for the flag names, so the help's wording and layout can change freely.
    for (const char* flag :
         {"--headless", "--data-dir", "--resources", "--seed", "--fps", "--now", "--seconds",
          "--scene", "--input", "--commands", "--autopilot", "--trace", "--dump-state",
          "--check-content", "--screenshot-after", "--screenshots", "--record", "--replay"}) {
        EXPECT_THAT(help.out, HasSubstr(flag));
    }
}

TEST_F(App, ABadCommandLineIsOneLineOnStderrAndExitCode2) {
    // Never created, so it stands for a path with no file behind it.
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
    // Found by fuzzing: a version that is not a number stopped the program.
    const std::string textVersion =
        File("text-version.recording.jsonl", "{\"recording\": \"background\"}\n").string();
    const std::string badPad =
        File("bad-pad.recording.jsonl",
             "{\"recording\": 1, \"seed\": 1, \"now\": 0, \"scene\": \"Level1\", "
             "\"autopilot\": false, \"commands\": false, \"screen\": [540, 960, 96], "
             "\"saved\": {}}\n{\"f\": 1, \"button\": [4, \"A\", true]}\n")
            .string();
    const std::string badCommands =
        File("bad-commands.jsonl", "{\"t\": 1, \"data\": \"x\"}\n").string();
    // expected is only the beginning of the message, which lets cases leave out a tail that
    // depends on the system or on a path. env is empty for the cases that need no display driver.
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
        {{"--headless", "--renderer", "software"},
         "velmora: --renderer needs the window; it cannot go with --headless",
         {}},
        {{"--data-dir", DataDir(), "--frame-times", _dir.string()},
         "velmora: --frame-times: cannot write",
         {"SDL_VIDEODRIVER=dummy"}},
        {{"--headless", "--data-dir", DataDir(), "--input", missing},
         "velmora: --input: " + missing + ": cannot be read",
         {}},
        {{"--headless", "--data-dir", DataDir(), "--input", _dir.string()},
         "velmora: --input: " + _dir.string() + ": cannot be read: it is a folder, not a file",
         {}},
        {{"--headless", "--data-dir", DataDir(), "--commands", _dir.string()},
         "velmora: --commands: " + _dir.string() + ": cannot be read: it is a folder",
         {}},
        {{"--headless", "--seconds", "1e300"}, "velmora: --seconds: \"1e300\" is not a number", {}},
        {{"--screenshot-after", "1e39", "a.png"}, "velmora: --screenshot-after: \"1e39\"", {}},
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
        {{"--replay", textVersion},
         "velmora: --replay: " + textVersion + ":1: not a recording of version 1",
         {}},
        {{"--replay", badPad},
         "velmora: --replay: " + badPad +
             ":2: \"button\" must be [pad, button name, true or false]",
         {}},
    };
    for (const auto& c : cases) {
        // Names the failing case by its last argument, as the checks below are the same for each.
        SCOPED_TRACE(c.args.back());
        const RunResult r = Run(c.args, c.env);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        const auto lines = Lines(r.err);
        // An ASSERT, because lines[0] is read next and must exist. It also proves that the program
        // printed neither a usage text nor a second error after the first.
        ASSERT_EQ(lines.size(), 1u) << r.err;
        EXPECT_THAT(lines[0], StartsWith(c.expected));
    }
}

TEST_F(App, HeadlessRunTracesTheSceneAndScriptsAndDumpsTheStore) {
    {
        // A preference saved by an earlier run shows in the dump.
        Engine::PrefStore store(DataDir());
        // The key is "coins", while the game's own key is "coin". The value must come through a
        // whole run untouched.
        store.SetInt("coins", 250);
        store.SetString("name", "pilot");
        // The store is destroyed at the end of this block, before the program opens the same
        // folder.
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
        Run({"--headless", "--data-dir", DataDir(), "--scene", "EngineTest", "--fps", "30",
             "--seconds", "1", "--seed", "7", "--input", input.string(), "--commands",
             commands.string(), "--trace", trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;

    const auto lines = Lines(ReadAll(trace));
    ASSERT_FALSE(lines.empty());
    std::vector<nlohmann::json> scenes, commandLogs, sounds;
    // Starts below 0 so that the first line, of frame 0, passes the order check. Several lines may
    // share a frame, so the order is non-decreasing and not strict.
    long lastFrame = -1;
    for (const auto& text : lines) {
        const auto line = nlohmann::json::parse(text);
        // These five keys are the common part of a trace line. Later tests read them without
        // checking, and so rely on this test.
        ASSERT_TRUE(line["frame"].is_number_integer()) << text;
        ASSERT_TRUE(line["t"].is_number()) << text;
        ASSERT_TRUE(line["rt"].is_number()) << text;
        ASSERT_TRUE(line["kind"].is_string()) << text;
        ASSERT_TRUE(line["name"].is_string()) << text;
        EXPECT_GE(line["frame"].get<long>(), lastFrame) << "lines in frame order";
        lastFrame = line["frame"];
        if (line["kind"] == "scene") scenes.push_back(line);
        if (line["kind"] == "audio") sounds.push_back(line);
        // The kind is tested first because only some kinds carry a message.
        if (line["kind"] == "log" &&
            line["message"].get<std::string>().find("add_coin") != std::string::npos) {
            commandLogs.push_back(line);
        }
    }
    ASSERT_EQ(scenes.size(), 2u) << "the boot scene, then the one asked for";
    EXPECT_EQ(scenes[0]["name"], "Splash");
    EXPECT_EQ(scenes[0]["frame"], 0);
    EXPECT_EQ(scenes[1]["name"], "EngineTest");
    EXPECT_LE(scenes[1]["frame"], 5) << "the local services start at once";
    ASSERT_EQ(sounds.size(), 1u) << "the scene's sound plays on awake; the beacons' do not";
    EXPECT_EQ(sounds[0]["name"], "Audio/tap");
    ASSERT_EQ(commandLogs.size(), 1u) << "the command reached the (not yet installed) receiver";
    EXPECT_EQ(commandLogs[0]["frame"], 15) << "t 0.5 at 30 fps";
    EXPECT_NEAR(commandLogs[0]["rt"].get<double>(), 0.5, 1e-5);
    // One second at 30 frames a second gives at most frame 30.
    EXPECT_LE(lastFrame, 30);

    const auto state = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(state["saved"]["coins"], 250) << "keys the game does not use are kept";
    EXPECT_EQ(state["saved"]["name"], "pilot");
    EXPECT_EQ(state["saved"]["rateCount"], 1) << "the game's own keys are saved at quit";
    EXPECT_EQ(state["run"]["_gameState"], "Home") << "the run fields come from the game";
}

TEST_F(App, ScriptedPressesDriveTheScreensThroughTheEventSystemAndAreTraced) {
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    // Without --fps a headless run makes 60 frames a second, so a press at t lands in frame 60 t:
    // the confirm dialog opens at 1 s in frame 60, is closed by the tap on the dim at 1.5 s in
    // frame 90, opens again in frame 120 and is closed by its own button in frame 150.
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
    // The whole sequence is compared, so a screen that opened twice or never closed would show.
    // Frame 270 is the end of the run: 4.5 s at 60 frames a second.
    EXPECT_EQ(screens, (std::vector<std::string>{
                           "UITopAssets open 4", "UIConfirm open 60", "UIConfirm close 90",
                           "UIConfirm open 120", "UIConfirm close 150", "UIInfoBooster open 210",
                           "UIInfoBooster close 270", "UITopAssets close 270"}))
        << "the run's end closes what is still open";
    // Only the press on the closed dialog and the typing without a field may fail. The tap at 1.5
    // s logs nothing, since the button was found and the dim merely took the tap.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_THAT(errors[0], StartsWith("--input: press \"UIConfirm.OnClickNo\" at 3 s: no "
                                      "active button bound to it"));
    EXPECT_EQ(errors[1], "--input: type \"hello\": no input field is being edited");
    const auto state = nlohmann::json::parse(ReadAll(dump));
    // The dump still lists the two screens as open although the trace ends with their closing: the
    // state describes the run before it is torn down.
    EXPECT_EQ(state["screens"], nlohmann::json({"UIInfoBooster", "UITopAssets"}));
    EXPECT_EQ(state["saved"]["coin"], 1000);
}

// Level1 played headless by the autopilot, end to end: the trace shows the waves, the enemies'
// shots and the win; the dump shows the run, with coins collected beyond the level's reward.
TEST_F(App, TheAutopilotFightsThroughLevel1AndTheDumpHoldsTheRun) {
    const fs::path trace = _dir / "trace.jsonl";
    const fs::path dump = _dir / "state.json";
    // A fixed seed keeps the battle the same from one test run to the next, so the thresholds
    // below do not depend on luck. 90 s leaves time for three waves and the wait after each.
    const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1",
                             "--seconds", "90", "--seed", "3", "--autopilot", "--trace",
                             trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;

    // Times are collected in lists and not as single values, so that an event raised twice is
    // noticed by the size checks below.
    std::vector<double> titles, won;
    double levelLoaded = -1;
    int errors = 0, shots = 0;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene" && line["name"] == "Level1") levelLoaded = line["t"];
        if (line["kind"] == "event" && line["name"] == "ShowWaveTitle") titles.push_back(line["t"]);
        if (line["kind"] == "event" && line["name"] == "Won") won.push_back(line["t"]);
        if (line["kind"] == "battle" && line["name"] == "EnemyShot") ++shots;
        if (line["kind"] == "log" && line["name"] == "error") ++errors;
    }
    ASSERT_EQ(titles.size(), 3u) << "at the start of the level and after waves 1 and 2";
    ASSERT_EQ(won.size(), 1u);
    ASSERT_GE(levelLoaded, 0);
    // A frame lasts 1/60 s, about 0.017 s, so 0.02 allows the title one frame after the load but
    // not two.
    EXPECT_LT(titles[0] - levelLoaded, 0.02) << "on the level's first frame";
    // The 10 s wait is checked with 0.1 s to spare, as events fall on whole frames.
    EXPECT_GT(won[0], titles[2] + 9.9) << "the check comes back 10 s after a clear";
    EXPECT_GT(shots, 5) << "enemies fire";
    EXPECT_EQ(errors, 0);

    const auto state = nlohmann::json::parse(ReadAll(dump));
    const auto& run = state["run"];
    EXPECT_EQ(run["_gameState"], "Won");
    // The wave counter ends one past the last wave: it moves on after each clear, and 4 > 3 is the
    // state in which the level is won.
    EXPECT_EQ(run["_currentWave"], 4);
    EXPECT_EQ(run["_maxWave"], 3);
    EXPECT_GT(run["_earnCoin"].get<int>(), 200) << "level 1's reward from Json/Data and coins";
    EXPECT_GT(run["_earnScore"].get<int>(), 200);
    const auto& saved = state["saved"];
    // Checks only that the keys were saved, not their values, so a changed default does not break
    // the test while a renamed key does. A rename would cut existing players off from their
    // progress.
    for (const char* key :
         {"level", "coin", "gem", "energy", "rateStar", "rateActive", "rateCount", "soundVolume",
          "musicVolume", "shipSelected", "dailygifttimepoint", "luckywheelspincount",
          "levelDamageHammer", "lockThunder", "BoosterHeart", "star_manager", "version"}) {
        EXPECT_TRUE(saved.contains(key)) << key;
    }
}

TEST_F(App, TheAutopilotWinsLevel1WithoutAnInputScript) {
    const fs::path trace = _dir / "trace.jsonl";
    // The run without the autopilot is the control: it shows that the win comes from the autopilot
    // and not from a level that wins itself. Scene, length and seed are the same in both.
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
    // All three times lie within the run of 1 s. The text "abc" is no number, and the gem command
    // after it shows that one bad amount does not stop the commands that follow.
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

// Headless runs time their frames too: the start-up benchmark reads the end of the first one.
TEST_F(App, HeadlessFrameTimesGiveEveryFrameAfterTheBoot) {
    const fs::path times = _dir / "times.jsonl";
    const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1",
                             "--seconds", "0.1", "--frame-times", times.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto [steps, frames] = ReadFrameTimes(times);
    // A headless run opens no window, so the "window" step that window mode lists first is absent
    // here.
    EXPECT_EQ(steps, (std::vector<std::string>{"boot scene", "exit"}));
    // 0.1 s times 60 frames a second is 6. The boot has a step of its own and is not counted as a
    // frame.
    ASSERT_EQ(frames.size(), 6u) << "0.1 s at 60 frames a second";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        // Frames are numbered from 1, one above the list's index.
        EXPECT_EQ(frames[i]["frame"].get<long>(), long(i + 1));
        EXPECT_GE(frames[i]["work"].get<double>(), 0);
        if (i > 0) {
            // A frame may not start before the work of the one before it has ended. Starts and
            // durations must come from one clock for this to hold, which is what a reader of the
            // file relies on to add them up.
            EXPECT_GE(frames[i]["at"].get<double>(),
                      frames[i - 1]["at"].get<double>() + frames[i - 1]["work"].get<double>());
        }
    }
}

TEST_F(App, WindowModeRunsTheSameSceneAndQuitsCleanly) {
    const fs::path trace = _dir / "trace.jsonl", times = _dir / "times.jsonl";
    const fs::path commands = File("commands.jsonl", "{\"t\": 0.1, \"cmd\": \"ping\"}\n");
    // No --scene here, so the boot itself chooses where a new player goes. SDL's dummy drivers
    // stand for the screen and the sound device, so the test also runs on a machine that has
    // neither.
    const RunResult r = Run({"--data-dir", DataDir(), "--seconds", "0.3", "--trace", trace.string(),
                             "--commands", commands.string(), "--frame-times", times.string()},
                            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.code, 0) << r.err;
    // The start-up's steps in order, then every frame from the first, in the window's time.
    const auto [steps, frames] = ReadFrameTimes(times);
    EXPECT_EQ(steps, (std::vector<std::string>{"window", "boot scene", "exit"}));
    // Only a lower bound: window frames follow real time, so their number in 0.3 s varies from run
    // to run, unlike the exact 6 of the headless test.
    ASSERT_GE(frames.size(), 2u);
    EXPECT_EQ(frames[0]["frame"], 1);
    EXPECT_GT(frames[0]["rasterised"].get<int>(), 0) << "the boot screen's sprites";
    EXPECT_GT(frames[0]["prepare"].get<double>(), 0) << "prepared before they were drawn";
    // Counts the frames that prepared sprites ahead of drawing. Two scenes were shown, so two such
    // frames are expected; a third would mean sprites were prepared again in the middle of a
    // scene.
    const auto prepared = std::count_if(frames.begin(), frames.end(), [](const nlohmann::json& f) {
        return f["prepare"].get<double>() > 0;
    });
    EXPECT_EQ(prepared, 2) << "the boot screen's first frame and Level1's";
    for (std::size_t i = 1; i < frames.size(); ++i) {
        // No gaps and no repeats: each frame that ran has its own line.
        EXPECT_EQ(frames[i]["frame"].get<long>(), frames[i - 1]["frame"].get<long>() + 1);
        EXPECT_GE(frames[i]["at"].get<double>(),
                  frames[i - 1]["at"].get<double>() + frames[i - 1]["work"].get<double>());
    }
    const auto lines = Lines(ReadAll(trace));
    ASSERT_FALSE(lines.empty());
    std::vector<nlohmann::json> scenes;
    nlohmann::json ping;
    for (const auto& text : lines) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene") scenes.push_back(line);
        // Lines without a message count as an empty one. The search accepts whatever the program
        // says about the command, as long as it names it, and ping stays null if no line does.
        if (line.value("message", "").find("ping") != std::string::npos) ping = line;
    }
    ASSERT_EQ(scenes.size(), 2u);
    EXPECT_EQ(scenes[0]["name"], "Splash");
    EXPECT_EQ(scenes[0]["frame"], 0) << "loaded before the first frame";
    EXPECT_EQ(scenes[1]["name"], "Level1") << "a new player starts with the first level";
    ASSERT_FALSE(ping.is_null()) << "frames ran and took commands";
    EXPECT_GT(ping["frame"].get<long>(), 0);
}

TEST_F(App, WindowModeWritesAScheduledScreenshotAndQuits) {
    // The folder "shots" is not made here, so the program has to create it before writing the
    // picture.
    const fs::path shot = _dir / "shots" / "view.png";
    // No --seconds is given: the run must end by itself once the picture is taken, or Finish kills
    // it after 120 s and the test fails.
    const RunResult r = Run({"--data-dir", DataDir(), "--screenshot-after", "1", shot.string()},
                            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(r.code, 0) << r.err;
    const std::string png = ReadAll(shot);
    ASSERT_GT(png.size(), 8u) << "no screenshot at " << shot;
    // The first eight bytes of each PNG file are this fixed signature. ReadAll opens in binary
    // mode, so the carriage return and newline in it arrive as they were written.
    EXPECT_EQ(png.substr(0, 8), "\x89PNG\r\n\x1a\n");
}

// The hash of the dumped state is the replay's proof: equal hashes, equal battles.
std::string HashOf(const fs::path& dump) {
    // A dump without a hash gives an empty string, and two of those would compare equal. Tests
    // that compare two runs therefore first check that one hash has 16 characters.
    return nlohmann::json::parse(ReadAll(dump)).value("hash", "");
}

TEST_F(App, AWindowRunRecordedAndReplayedHeadlessEndsInTheSameState) {
    const fs::path recording = _dir / "run.recording.jsonl";
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0.5, \"cmd\": \"add_coin\", \"data\": \"40\"}\n");
    // Each run dumps to its own file, so both states can be compared after the second has ended.
    const fs::path windowDump = _dir / "window.json", replayDump = _dir / "replay.json";
    // Unseeded: the window picks its own seed, and the recording must carry it. The autopilot's
    // pointer is the game's own: not recorded, raised again by the replay.
    const RunResult window =
        Run({"--data-dir", DataDir(), "--scene", "Level1", "--seconds", "6", "--dev-commands",
             "--autopilot", "--commands", commands.string(), "--record", recording.string(),
             "--dump-state", windowDump.string()},
            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(window.code, 0) << window.err;
    // The replay is given neither a scene, a seed, the autopilot nor the commands file: all of
    // that has to come out of the recording.
    const RunResult replay =
        Run({"--replay", recording.string(), "--dump-state", replayDump.string()});
    ASSERT_EQ(replay.code, 0) << replay.err;
    const auto a = nlohmann::json::parse(ReadAll(windowDump));
    const auto b = nlohmann::json::parse(ReadAll(replayDump));
    // Compared before the hash because a difference here names the fields that went apart, while
    // unequal hashes only say that something did.
    EXPECT_EQ(a["run"], b["run"]);
    EXPECT_EQ(a["saved"]["coin"], 40) << "the command reached the window run";
    EXPECT_EQ(b["saved"]["coin"], 40) << "and the replay";
    // Guards the comparison below against two empty or shortened hashes that happen to agree.
    ASSERT_EQ(a["hash"].get<std::string>().size(), 16u);
    EXPECT_EQ(a["hash"], b["hash"]);

    // A replay starts from the recorded preferences, whatever its own folder holds.
    const fs::path again = _dir / "again.json";
    ASSERT_EQ(Run({"--headless", "--data-dir", DataDir(), "--seconds", "0.1", "--commands",
                   commands.string()})
                  .code,
              0);
    // The folder holds what the earlier runs saved, the window run's 40 coins among it. A replay
    // that started from those would add the recorded 40 on top and end with another state and
    // another hash.
    ASSERT_EQ(Run({"--replay", recording.string(), "--data-dir", DataDir(), "--dump-state",
                   again.string()})
                  .code,
              0);
    EXPECT_EQ(HashOf(again), a["hash"]);
}

TEST_F(App, KeysAndPadsOfARecordedWindowRunReplayToTheSameState) {
    // The ship steered by the keyboard, then by a pad's d-pad and stick; no autopilot.
    const fs::path input = File("input.jsonl",
                                "{\"t\": 1.0, \"pad\": \"connect\", \"id\": 1}\n"
                                "{\"t\": 1.5, \"key\": \"Left\", \"down\": true}\n"
                                "{\"t\": 2.5, \"key\": \"Left\", \"down\": false}\n"
                                "{\"t\": 2.6, \"button\": \"DpadUp\", \"down\": true, \"id\": 1}\n"
                                "{\"t\": 3.2, \"button\": \"DpadUp\", \"down\": false, \"id\": 1}\n"
                                "{\"t\": 3.3, \"axis\": \"LeftX\", \"value\": 0.8, \"id\": 1}\n"
                                "{\"t\": 4.3, \"axis\": \"LeftX\", \"value\": 0, \"id\": 1}\n"
                                "{\"t\": 4.5, \"pad\": \"disconnect\", \"id\": 1}\n");
    const fs::path recording = _dir / "keys.recording.jsonl";
    const fs::path windowDump = _dir / "window.json", replayDump = _dir / "replay.json";
    const RunResult window =
        Run({"--data-dir", DataDir(), "--scene", "Level1", "--seconds", "5", "--input",
             input.string(), "--record", recording.string(), "--dump-state", windowDump.string()},
            {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
    ASSERT_EQ(window.code, 0) << window.err;
    // Every kind of line is in the recording, and without them the run goes elsewhere.
    std::string withoutKeysAndPads;
    std::map<std::string, int> kinds;
    for (const std::string& line : Lines(ReadAll(recording))) {
        const auto event = nlohmann::json::parse(line);
        bool keyOrPad = false;
        for (const char* kind : {"keydown", "keyup", "pad", "button", "axis"}) {
            if (!event.contains(kind)) continue;
            ++kinds[kind];
            keyOrPad = true;
        }
        if (!keyOrPad) withoutKeysAndPads += line + "\n";
    }
    // One entry for each scripted event: the key goes down and up once, the pad connects and
    // disconnects, the button is pressed and released, the stick moves to 0.8 and back to 0.
    const std::map<std::string, int> expected{
        {"keydown", 1}, {"keyup", 1}, {"pad", 2}, {"button", 2}, {"axis", 2}};
    EXPECT_EQ(kinds, expected);

    ASSERT_EQ(Run({"--replay", recording.string(), "--dump-state", replayDump.string()}).code, 0);
    ASSERT_EQ(HashOf(windowDump).size(), 16u);
    EXPECT_EQ(HashOf(replayDump), HashOf(windowDump));

    const fs::path stripped = File("stripped.jsonl", withoutKeysAndPads);
    const fs::path strippedDump = _dir / "stripped.json";
    ASSERT_EQ(Run({"--replay", stripped.string(), "--dump-state", strippedDump.string()}).code, 0);
    // Without this, equal hashes could also mean that the input never reached the ship in either
    // run. The stripped replay must end elsewhere, which proves that the recorded keys and pads
    // mattered.
    EXPECT_NE(HashOf(strippedDump), HashOf(windowDump)) << "the keys and pads steered nothing";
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
    // Drops the newline at the end of the file. For an empty file find_last_not_of returns npos,
    // npos + 1 wraps to 0, and the text simply stays empty.
    expected.erase(expected.find_last_not_of("\n") + 1);
    EXPECT_EQ(HashOf(dump), expected);
    // The hash says only that nothing changed. This line keeps the recording useful: after a
    // refreshed hash it must still be a battle that is won.
    EXPECT_EQ(nlohmann::json::parse(ReadAll(dump))["run"]["_gameState"], "Won");
}

TEST_F(App, CheckContentPassesOnTheShippedResourcesAndListsProblemsOfABrokenFolder) {
    const RunResult shipped = Run({"--check-content"});
    EXPECT_EQ(shipped.code, 0) << shipped.out;
    // A clean check prints nothing at all, so any line on stdout is a problem. The broken folder
    // below gets exit code 1 and its list on stdout, with stderr left empty.
    EXPECT_EQ(shipped.out, "");

    // Each of the three files carries one fault of a different sort: a field the Camera does not
    // know, an audio clip that does not exist, and JSON that breaks off in the middle.
    File(
        "broken/Scenes/Start.json",
        R"({"name": "Start", "objects": [{"name": "Cam", "components": [{"type": "Camera", "size": 5}]}]})");
    File("broken/Prefabs/Sound.json",
         R"({"components": [{"type": "AudioSource", "clip": "Audio/none"}]})");
    File("broken/Json/Data.json", "{\"rewards\": [");
    const RunResult broken = Run({"--check-content", "--resources", (_dir / "broken").string()});
    EXPECT_EQ(broken.code, 1);
    EXPECT_EQ(broken.err, "");
    // A folder without the game's screens lacks their templates and resources too (booster
    // titles, the links); those lines are the screens' own tests' business.
    std::vector<std::string> problems;
    // These lines are counted and not compared, so a new screen does not change this test. The
    // count must still be above 0, or the filter would hide that the check had stopped looking.
    int missingScreens = 0;
    for (const auto& line : Lines(broken.out)) {
        if (line.find(": missing: the template of screen ") != std::string::npos ||
            line.find(": missing: the template of a booster's title") != std::string::npos ||
            line.find(": missing: the text resource of the privacy, store and feedback") !=
                std::string::npos) {
            ++missingScreens;
        } else {
            problems.push_back(line);
        }
    }
    EXPECT_GT(missingScreens, 0);
    // The list must match completely, though in any order: an unexpected extra problem fails the
    // test just as a lost one does.
    EXPECT_THAT(
        problems,
        ::testing::UnorderedElementsAre(
            StartsWith("Json/Data.json: malformed JSON: parse error at line 1"),
            "Prefabs/Sound.json: components[0] (AudioSource) field \"clip\": audio clip "
            "\"Audio/none\" not found",
            "Scenes/Start.json: objects[0].components[0] (Camera) field \"size\": unknown field",
            // What the code loads by name must be there too.
            "Prefabs/Managers.json: missing: the template of the persistent managers",
            "Json/Language.json: missing: the text resource of the texts",
            "Json/remote_config_defaults.json: missing: the text resource of the remote "
            "configuration defaults",
            StartsWith("Halvorin/Prefabs/Auxiliary/AudioPlayer.json: missing"),
            StartsWith("Halvorin/Prefabs/Auxiliary/BlockDialog.json: missing"),
            StartsWith("Halvorin/Prefabs/Auxiliary/TransitionLayer.json: missing"),
            // The screens' own check, reading the texts, says so too.
            "JSON resource \"Json/Language\" not found"));
}

// Sprites, fonts and animations are named by plain text in the content; each name is checked,
// and every text resource is read by its own reader.
TEST_F(App, CheckContentFindsEveryMissingSpriteFontAndAnimationAndEveryBadTextResource) {
    // The test deletes folders and overwrites files, so it works on a copy and leaves the source
    // tree alone. File writes into that copy too, since "resources/" is relative to the same test
    // folder.
    const fs::path copy = _dir / "resources";
    fs::copy(VELMORA_SOURCE_RESOURCES, copy, fs::copy_options::recursive);
    fs::remove_all(copy / "Sprites");
    fs::remove_all(copy / "Animations");
    File("resources/Prefabs/Label.json",
         R"({"components": [{"type": "TextRenderer", "font": "NoSuchFont"}]})");
    // The key is a number where a string is needed, and the file is otherwise well-formed. The
    // error must therefore come from the reader of the texts, not from the JSON parser.
    File("resources/Json/Language.json", R"({"language": {"En": [{"key": 1}], "Vi": []}})");
    // 1e400 is written correctly but is beyond the range of a double, which ends near 1.8e308, so
    // the parser itself refuses it.
    File("resources/Json/remote_config_defaults.json", R"({"ads_setting": 1e400})");
    const RunResult r = Run({"--check-content", "--resources", copy.string()});
    EXPECT_EQ(r.code, 1);
    const std::string out = r.out;
    EXPECT_THAT(out, HasSubstr("Scenes/EngineTest.json: objects[1].components[0] "
                               "(MeshRenderer) field \"texture\": sprite "
                               "\"Sprites/Battle/backdrop\" not found"));
    EXPECT_THAT(out, HasSubstr("(SpriteRenderer) field \"sprite\": sprite "
                               "\"Sprites/Battle/Ships/Tinker\" not found"));
    EXPECT_THAT(out, HasSubstr("(ParticleSystem) field \"sprite\": sprite"));
    EXPECT_THAT(out, HasSubstr("(Animator) field \"controller\": text resource "
                               "\"Animations/PlayerShield\" not found"));
    EXPECT_THAT(out, HasSubstr("Prefabs/Label.json: components[0] (TextRenderer) field \"font\": "
                               "font \"NoSuchFont\" not found"));
    EXPECT_THAT(out, HasSubstr("Json/Language.json: language.En[0] needs a string \"key\""));
    EXPECT_THAT(out, HasSubstr("Remote configuration defaults (Json/remote_config_defaults.json): "
                               "malformed JSON: number out of range"));
    const auto lines = Lines(out);
    // Several checks read the same files, and a problem may be found by more than one of them.
    // Each line must still be printed once. The count goes through the whole list for each line,
    // which is quick enough here.
    for (const auto& line : lines)
        EXPECT_EQ(std::count(lines.begin(), lines.end(), line), 1) << line;
}

namespace {
// Opens the program's store from the test process. The log is silenced around the opening only, to
// keep its messages out of the test output. Callers wait until the program has ended and their own
// locks are released.
std::map<std::string, Engine::PrefStore::Value> StoreAt(const std::string& dataDir) {
    Engine::Log::SetStderrEnabled(false);
    Engine::PrefStore store(dataDir);
    Engine::Log::SetStderrEnabled(true);
    return store.All();
}
// Every row as its value's text.
std::map<std::string, std::string> Rows(sqlite3* db) {
    std::map<std::string, std::string> rows;
    sqlite3_stmt* stmt = nullptr;
    // If the statement cannot be prepared, stmt stays null, the loop is skipped, sqlite3_finalize
    // does nothing with a null pointer, and the result is an empty map.
    sqlite3_prepare_v2(db, "SELECT key, value FROM prefs", -1, &stmt, nullptr);
    while (stmt && sqlite3_step(stmt) == SQLITE_ROW) {
        const auto* key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
        // SQLite returns a null pointer for a NULL column, and a std::string must not be built
        // from one. The text must be copied here in any case, since it is valid only until the
        // next step.
        rows[key ? key : ""] = value ? value : "";
    }
    sqlite3_finalize(stmt);
    return rows;
}
// -1 marks an absent key, a value none of the callers expects. A key stored with another type
// makes std::get throw, which fails the test instead of passing for a number.
int IntAt(const std::map<std::string, Engine::PrefStore::Value>& saved, const std::string& key) {
    const auto it = saved.find(key);
    return it == saved.end() ? -1 : std::get<int>(it->second);
}
}  // namespace

TEST_F(App, ASecondCopyOnTheSameDataFolderIsRefusedAtStartInTheWindowAndHeadless) {
    // DataDir only names the folder, and the lock needs it to exist.
    fs::create_directories(DataDir());
    std::string error;
    // The test process itself plays the first copy, which is why the expected message below
    // carries this process's own number from getpid.
    auto first = Engine::DataFolderLock::Acquire(DataDir(), error);
    ASSERT_NE(first, nullptr) << error;
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        std::vector<std::string> args = {"--data-dir", DataDir(), "--seconds", "0.1"};
        if (headless) args.insert(args.begin(), "--headless");
        const RunResult r = Run(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        EXPECT_EQ(r.code, 2);
        ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
        EXPECT_EQ(r.err, "velmora: another copy of the game (process " + std::to_string(getpid()) +
                             ") is running on the data folder '" + DataDir() +
                             "'; only one may use it at a time, so this one does not start\n");
        // The store would be created on opening it. Its absence shows that the refusal comes
        // before the store is touched, not after.
        EXPECT_FALSE(fs::exists(fs::path(DataDir()) / "prefs.sqlite")) << "nothing was touched";
    }
    // Gives the lock back. The next run must then succeed, so the refusal depended on the lock and
    // left nothing behind that blocks the folder.
    first.reset();
    EXPECT_EQ(Run({"--headless", "--data-dir", DataDir(), "--seconds", "0.1"}).code, 0);
}

// Every quit signal ends the run as closing the window does: the progress is saved.
TEST_F(App, SigintSigtermAndSighupSaveAndQuit) {
    // The command falls due at time 0, so the coins are there by the time Running sees frame 2 and
    // the signal is sent.
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0, \"cmd\": \"add_coin\", \"data\": \"500\"}\n");
    struct Case {
        int signal;
        const char* name;
        bool headless;
    };
    for (const Case c : {Case{SIGTERM, "SIGTERM", true}, Case{SIGHUP, "SIGHUP", true},
                         Case{SIGINT, "SIGINT", true}, Case{SIGHUP, "SIGHUP", false},
                         Case{SIGTERM, "SIGTERM", false}}) {
        SCOPED_TRACE(std::string(c.name) + (c.headless ? " headless" : " window"));
        // Each case needs a new player. With the old folder kept, a second headless run would end
        // with 500 + 500 = 1000 coins and not with the 500 checked below.
        fs::remove_all(DataDir());
        const fs::path trace = _dir / "trace.jsonl";
        // A trace left from the case before already shows frame 2. Running would accept it at
        // once, and the signal could arrive before the new program is ready to handle it.
        fs::remove(trace);
        std::vector<std::string> args = {
            "--data-dir", DataDir(),    "--scene",         "Level1",  "--seconds",
            "100000",     "--commands", commands.string(), "--trace", trace.string()};
        if (c.headless) args.insert(args.begin(), "--headless");
        const pid_t pid = Start(args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"});
        ASSERT_TRUE(Running(trace));
        kill(pid, c.signal);
        const RunResult r = Finish(pid);
        // 0 means the program handled the signal and quit by itself. Dying from SIGTERM would show
        // as 128 + 15 = 143.
        EXPECT_EQ(r.code, 0) << r.err;
        // Both are only in memory until the game saves; the window takes no commands file.
        const auto saved = StoreAt(DataDir());
        EXPECT_EQ(IntAt(saved, "rateCount"), 1) << "saved on the way out";
        if (c.headless) {
            EXPECT_EQ(IntAt(saved, "coin"), 500);
        }
        EXPECT_THAT(ReadAll(trace),
                    HasSubstr(std::string(c.name) + " received: saving and quitting"));
    }
}

// A store another process holds locked for longer than the game waits: the player's 5000 coins
// and level 12 must survive the run, which says that it saved nothing.
TEST_F(App, AStoreLockedAtStartIsNeverWrittenOverAndTheRunSaysSo) {
    {
        Engine::PrefStore store(DataDir());
        // These rows stand for a player's progress. The store is destroyed at the end of the
        // block, so this process holds no other connection when the lock is taken.
        store.SetInt("coin", 5000);
        store.SetInt("level", 12);
    }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(DataDir()) / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // Taken before the program starts and held until it has ended, so the store is never available
    // to it, neither for loading nor for saving.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0.1, \"cmd\": \"add_coin\", \"data\": \"10\"}\n");
    const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1",
                             "--seconds", "0.5", "--commands", commands.string()});
    // Nothing was written in this transaction; the rollback only releases the lock, so that
    // StoreAt can open the file below.
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // The game ran to its end, but its progress is gone, and a caller can tell this from a clean
    // run by the code alone.
    EXPECT_EQ(r.code, 3);
    EXPECT_THAT(r.err, HasSubstr("runs from memory only"));
    EXPECT_THAT(r.err, HasSubstr("velmora: the progress of this run was not saved"));
    const auto saved = StoreAt(DataDir());
    // Had the game taken the unreadable store for an empty one, its 10 coins would now stand in
    // place of the 5000.
    EXPECT_EQ(IntAt(saved, "coin"), 5000);
    EXPECT_EQ(IntAt(saved, "level"), 12);
}

TEST_F(App, AStoreLockedAtExitFailsTheRunAndKeepsTheRowsItHad) {
    {
        Engine::PrefStore store(DataDir());
        store.SetInt("coin", 70);
    }
    const fs::path trace = _dir / "trace.jsonl";
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0, \"cmd\": \"add_coin\", \"data\": \"500\"}\n");
    const pid_t pid =
        Start({"--headless", "--data-dir", DataDir(), "--scene", "Level1", "--seconds", "100000",
               "--commands", commands.string(), "--trace", trace.string()});
    // The lock may be taken only once the program has loaded its rows; any earlier and this would
    // be the case of the test above.
    ASSERT_TRUE(Running(trace));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((fs::path(DataDir()) / "prefs.sqlite").c_str(), &db), SQLITE_OK);
    // Takes the write lock at once and not at the first write. From here on the program cannot
    // save, while this connection can still read the rows.
    ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    // What the file holds once the lock is taken (the game may have saved before), read through
    // the locking connection itself: a second one in this process could drop the lock.
    const auto before = Rows(db);
    // Makes the program save on its way out, which is the moment it meets the lock.
    kill(pid, SIGTERM);
    const RunResult r = Finish(pid);
    sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    EXPECT_EQ(r.code, 3);
    EXPECT_THAT(r.err, HasSubstr("at exit: another process holds it locked"));
    EXPECT_THAT(r.err, HasSubstr("the changes since the last save are lost"));
    EXPECT_THAT(r.err, HasSubstr("velmora: the progress of this run could not be saved"));
    // A fresh connection reads what is in the file itself. The old one was closed after its
    // rollback, so the program's attempt, had it gone through, would show here.
    sqlite3_open((fs::path(DataDir()) / "prefs.sqlite").c_str(), &db);
    EXPECT_EQ(Rows(db), before) << "nothing was written past the lock";
    sqlite3_close(db);
    // The number is taken from before and not written out, because it depends on whether the game
    // had already saved: 70 if not, 570 if the 500 coins were in.
    EXPECT_EQ(IntAt(StoreAt(DataDir()), "coin"), std::stoi(before.at("coin")));
}

TEST_F(App, WritesThatFailAtTheEndAreReportedAndExitNonZero) {
    struct Case {
        std::vector<std::string> args;
        std::string expected;
    };
    // /dev/full is a Linux device that can be opened like any file but fails each write for lack
    // of space. Opening the output therefore succeeds at the start, and the error turns up only
    // when the data is written.
    const std::vector<Case> cases = {
        {{"--trace", "/dev/full"},
         "velmora: --trace: writing \"/dev/full\" failed (No space left on device); the trace is "
         "incomplete\n"},
        {{"--dump-state", "/dev/full"}, "velmora: --dump-state: writing \"/dev/full\" failed\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        std::vector<std::string> args = {"--headless", "--data-dir", DataDir(), "--seconds", "0.2"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const RunResult r = Run(args);
        EXPECT_EQ(r.code, 3);
        // Information lines (a build without ads, say) may come first; the failure is the end.
        std::string failures;
        // rfind with position 0 looks only at the start of the line, so this drops lines that
        // begin with "[info] " and keeps the rest for an exact comparison.
        for (const auto& line : Lines(r.err))
            if (line.rfind("[info] ", 0) != 0) failures += line + "\n";
        EXPECT_EQ(failures, c.expected);
    }
}

// Every warning and error is a trace line of kind "log", those logged while the program starts
// (before any frame) included; the dump's "run" holds every ManagerData field.
TEST_F(App, EveryWarningAndErrorIsTracedAndTheDumpHoldsEveryManagerDataField) {
    fs::create_directories(DataDir());
    // 4096 letters are no SQLite header, so the store counts as damaged. The run must still go on
    // and end with 0.
    File("data/prefs.sqlite", std::string(4096, 'x'));                     // an error at start
    File("data/local_services.json", R"({"firebase": {"answr": "ok"}})");  // a warning
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    const fs::path commands =
        File("commands.jsonl", "{\"t\": 0.1, \"cmd\": \"add_coin\", \"data\": \"40\"}\n");
    const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1",
                             "--seconds", "0.5", "--commands", commands.string(), "--trace",
                             trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<nlohmann::json> logs;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "log") logs.push_back(line);
    }
    // Gives the frame of the first log line with this level and fragment, or -1 if there is none.
    // As frame 0 is the start-up, the checks below can tell "logged before the first frame" from
    // "not logged".
    auto traced = [&](const std::string& level, const std::string& fragment) {
        for (const auto& line : logs) {
            if (line["name"] == level &&
                line["message"].get<std::string>().find(fragment) != std::string::npos)
                return line["frame"].get<long>();
        }
        return -1L;
    };
    EXPECT_EQ(traced("error", "prefs.sqlite' is damaged"), 0) << "logged before the first frame";
    EXPECT_EQ(traced("warning", "\"firebase.answr\" ignored"), 0);
    // Each error on stderr is in the trace too.
    for (const auto& line : Lines(r.err)) {
        if (line.rfind("[error] ", 0) == 0 || line.rfind("[warning] ", 0) == 0) {
            const bool error = line[1] == 'e';
            // Cuts off the prefix, 8 characters for "[error] " and 10 for "[warning] ", since the
            // trace holds the level and the message apart. The second character, 'e' or 'w', tells
            // the two prefixes apart.
            const std::string message = line.substr(error ? 8 : 10);
            EXPECT_GE(traced(error ? "error" : "warning", message), 0) << line;
        }
    }

    const auto run = nlohmann::json::parse(ReadAll(dump))["run"];
    EXPECT_EQ(run["_coin"], 40);
    EXPECT_EQ(run["_gem"], 0);
    EXPECT_EQ(run["_currentLevel"], 1);
    EXPECT_EQ(run["_levelUnlocked"], 1);
    EXPECT_EQ(run["_shipSelected"], "Hammer");
    EXPECT_TRUE(run.contains("_boosterAmount") && run.contains("_allStar") &&
                run.contains("_shipData") && run.contains("_dailyGiftData"));
}

TEST_F(App, TheWallClockStartsAtNowAndNoFramesRunWhileTheAppIsAwayUntilItQuits) {
    // At 10 frames a second, frames 1 to 5 run up to 0.5 s. The time from 0.5 to 0.8 s passes
    // without frames, and two more follow up to 1.0 s, where the run quits long before its 5 s are
    // over.
    const fs::path input = File("app.jsonl",
                                "{\"t\": 0.5, \"app\": \"background\"}\n"
                                "{\"t\": 0.8, \"app\": \"foreground\"}\n"
                                "{\"t\": 1.0, \"app\": \"quit\"}\n");
    const fs::path dump = _dir / "state.json", trace = _dir / "trace.jsonl";
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1", "--fps", "10", "--seconds",
             "5", "--now", "1700000000", "--input", input.string(), "--dump-state", dump.string(),
             "--trace", trace.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    long levelLoaded = -1;  // the frame at whose end the level came in, after the boot
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene" && line["name"] == "Level1") levelLoaded = line["frame"];
    }
    ASSERT_GT(levelLoaded, 0);
    const auto state = nlohmann::json::parse(ReadAll(dump));
    // The value is saved as text that itself holds JSON, so it has to be parsed a second time.
    const auto conversions =
        nlohmann::json::parse(state["saved"]["conversion_manager"].get<std::string>());
    // A new data folder has no install time, so the start stores the current clock, which --now
    // has set.
    EXPECT_EQ(conversions["TimePoint"], 1700000000) << "the install time is the --now clock";
    // Frames of a tenth of a second, none while away from 0.5 to 0.8 and none after 1.0: seven
    // ran, the level's from the one after it came in.
    EXPECT_NEAR(state["run"]["_earnTime"].get<double>(), 0.1 * (7 - levelLoaded), 0.01);
    EXPECT_EQ(state["notifications"], nlohmann::json::array());
}

TEST_F(App, ANotificationDueWhileTheGameWasClosedIsShownAtTheNextStartAndNoLongerPending) {
    // The log of an earlier session: a channel and one notification due at 1700009800. That is
    // 9800 s, or 2 h 43 min 20 s, after 1700000000 (22:13:20 UTC on 14 November 2023), hence the
    // 00:56:40 of the next day.
    File("data/notifications.jsonl",
         R"({"call":"register_channel","at":1,"channel":"velmora_chanel0",)"
         R"("channelName":"Default Channel","importance":4,"description":"Generic notifications"})"
         "\n"
         R"({"call":"schedule","at":1,"channel":"velmora_chanel0","title":"Velmora",)"
         R"("text":"Your hourly gift is ready","due":1700009800,"dueUtc":"2023-11-15T00:56:40Z"})"
         "\n");
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    // Both calls use the same data folder, so the second starts from what the first left. The
    // lambda returns a value, so it has to use EXPECT: gtest's ASSERT macros return without one.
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
    // One second early. The run lasts only 0.1 s, so the clock does not reach the due time while
    // it is on.
    const auto [before, pendingBefore] = run("1700009799");
    EXPECT_TRUE(before.empty());
    ASSERT_EQ(pendingBefore.size(), 1u);
    EXPECT_EQ(pendingBefore[0]["text"], "Your hourly gift is ready");
    EXPECT_EQ(pendingBefore[0]["dueUtc"], "2023-11-15T00:56:40Z");

    // Exactly the due second, which must already count as due.
    const auto [after, pendingAfter] = run("1700009800");
    ASSERT_EQ(after.size(), 1u);
    EXPECT_EQ(after[0]["name"], "shown");
    EXPECT_EQ(after[0]["text"], "Your hourly gift is ready");
    EXPECT_EQ(pendingAfter, nlohmann::json::array());
    // The log records that the notification was shown, with the time. This is what keeps a later
    // start from showing it again.
    EXPECT_THAT(ReadAll(fs::path(DataDir()) / "notifications.jsonl"),
                HasSubstr("{\"call\":\"shown\",\"at\":1700009800,"));
}

// A new player, headless from a new data folder, as the program starts: the boot, Level1 won by
// the autopilot, the result screen, "Home" pressed; level 2 and the run's coins are saved. The
// press is tried every second, as a player would tap until the screen is there.
TEST_F(App, ANewPlayerWinsLevel1AndGoesHomeWithTheNextLevelAndTheCoinsSaved) {
    // 59 presses, one a second from 30 to 88 s. The win's exact time need not be known: presses
    // before the result screen find no button, one hits it, and the later ones find none again.
    std::string presses;
    for (int t = 30; t <= 88; ++t)
        presses += "{\"t\": " + std::to_string(t) + ", \"press\": \"UIWinLose.OnClickHome\"}\n";
    const fs::path input = File("input.jsonl", presses);
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--seconds", "90", "--seed", "3", "--autopilot",
             "--input", input.string(), "--trace", trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes, otherErrors;
    int earned = -1;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene") scenes.push_back(line["name"]);
        // Presses that found no button are logged as errors and are expected here, so they are
        // left out. Any other error still fails the test.
        if (line["kind"] == "log" && line["name"] == "error" &&
            line["message"].get<std::string>().find("no active button") == std::string::npos)
            otherErrors.push_back(line["message"]);
        // The run's coins, as the result screen reports them when it is left.
        if (line["kind"] == "analytics" && line["name"] == "track_soft_currency" &&
            line["params"]["source_type"] == "source_coins")
            earned = line["params"]["value"];
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Level1", "WinLoseScene", "Home"}));
    EXPECT_THAT(otherErrors, ::testing::IsEmpty());
    const auto state = nlohmann::json::parse(ReadAll(dump));
    EXPECT_EQ(state["saved"]["level"], 2);
    EXPECT_GT(earned, 200) << "the level's reward and the coins picked up";
    // A new player starts with 0 coins, so the saved amount must equal what the result screen
    // reported, neither lost nor credited twice.
    EXPECT_EQ(state["saved"]["coin"], earned);
    EXPECT_EQ(state["run"]["_earnCoin"], 0) << "credited once";
    EXPECT_EQ(state["screens"], nlohmann::json({"UITopAssets"}));
}

// Started directly (no free revive), a ship flown straight up into the first wave dies with no
// heart and no coins; the player taps the coin offer, is told coins are short and says no: the
// lost result follows. The taps are tried every half second until the offer is there.
TEST_F(App, ADeathWithNoHeartsAndTheOfferDeclinedEndsInTheLostResult) {
    std::string script = "{\"t\": 3, \"down\": [540, 1700]}\n{\"t\": 3.5, \"move\": [540, 200]}\n";
    // From 4 to 25 s: the coin offer is tapped at each half second and the "no" a quarter of a
    // second later, so the dialog has time to open between them. Taps that come too early or too
    // late find no button and change nothing.
    for (int i = 8; i <= 50; ++i) {
        script += "{\"t\": " + std::to_string(i * 0.5) +
                  ", \"press\": \"UIRevive.OnClickReviveByCoin\"}\n";
        script +=
            "{\"t\": " + std::to_string(i * 0.5 + 0.25) + ", \"press\": \"UIConfirm.OnClickNo\"}\n";
    }
    const fs::path input = File("input.jsonl", script);
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--scene", "Level1", "--seconds", "30",
             "--input", input.string(), "--trace", trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> flow;
    double offered = -1, lost = -1;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        std::string name = line["name"];
        if (line.contains("state")) name.append(" ").append(line["state"].get<std::string>());
        const bool battle =
            line["kind"] == "event" &&
            (name == "ShowPopupRevive" || name == "ShowPopupDefeat" || name == "Revive");
        // Matches by the beginning of the name, because the state, "open" or "close", has been
        // appended to it above.
        const bool offer = line["kind"] == "screen" &&
                           (name.rfind("UIRevive", 0) == 0 || name.rfind("UIConfirm", 0) == 0);
        if (battle || offer || line["kind"] == "scene") flow.push_back(name);
        if (name == "ShowPopupRevive") offered = line["rt"];
        if (name == "ShowPopupDefeat") lost = line["rt"];
    }
    // The order is the point: the dialog closes before the revive offer does, and the defeat comes
    // only after both. A "Revive" event would appear in this list too, so its absence shows that
    // the ship was not brought back.
    EXPECT_EQ(flow, (std::vector<std::string>{
                        "Splash", "Level1", "ShowPopupRevive", "UIRevive open", "UIConfirm open",
                        "UIConfirm close", "UIRevive close", "ShowPopupDefeat", "WinLoseScene"}));
    EXPECT_LT(lost - offered, 6.5) << "declined before the offer ran out";
    const auto state = nlohmann::json::parse(ReadAll(dump));
    // The level stays at 1 and no coins are saved, as the run was lost.
    EXPECT_EQ(state["run"]["_isLose"], true);
    EXPECT_EQ(state["run"]["earnStar"], 1);
    EXPECT_EQ(state["saved"]["level"], 1);
    EXPECT_EQ(state["saved"]["coin"], 0);
    EXPECT_EQ(state["screens"], nlohmann::json({"UIWinLose"}));
}

// A new player's session over one data folder, each part a start of the program through the
// boot, then a restart: Level1 won by the autopilot, the result's "Home", a coin pack and a
// booster pack bought in the shop the home's top bar opens; the upgrade scene (started by name,
// as the home screen's upgrade button will load it) with a power level bought and its way home;
// the sound and the language switched in a battle's pause popup, left for home. At the restart
// the boot goes to Home, and everything bought and set is there.
TEST_F(App, ANewPlayersPurchasesUpgradeAndSettingsAreAllThereAfterARestart) {
    // flags and input go to the program; scenes and clicks are what its trace must then show, in
    // this order. scenes needs at least two entries, as the second labels the part in failure
    // messages.
    struct Part {
        std::vector<std::string> flags;
        std::string input;
        std::vector<std::string> scenes;
        std::vector<std::string> clicks;  // each press reached its button once
    };
    std::string homeAfterTheWin;
    for (int t = 30; t <= 88; ++t)  // tried every second, as a player taps until it is there
        homeAfterTheWin +=
            "{\"t\": " + std::to_string(t) + ", \"press\": \"UIWinLose.OnClickHome\"}\n";
    // The parts run in this order on one data folder and build on each other: the coins of the
    // first pay for the upgrade in the second. The first part's presses from 92 s on come after
    // the last "Home" attempt at 88 s, and each purchase is confirmed a second after it is asked
    // for.
    const Part parts[] = {
        {{"--seconds", "98", "--seed", "3", "--autopilot", "--commands",
          File("gems.jsonl", "{\"t\": 1, \"cmd\": \"add_gem\", \"data\": \"100\"}\n").string()},
         homeAfterTheWin + R"({"t": 92, "press": "UITopAssets.OnClickCoin"}
{"t": 93, "press": "UIShop.OnClickBuyCoin", "arg": 50}
{"t": 94, "press": "UIConfirm.OnClickOk"}
{"t": 95, "press": "UIShop.OnClickBooster"}
{"t": 96, "press": "UIShop.OnClickBuyBooster", "arg": "BoosterBullet"}
{"t": 97, "press": "UIConfirm.OnClickOk"}
)",
         {"Splash", "Level1", "WinLoseScene", "Home"},
         {"home", "shop coin", "buy coin", "ok", "Booster tab", "buy booster", "ok"}},
        {{"--scene", "UpgradeScene", "--seconds", "4"},
         R"({"t": 1.5, "press": "UIUpgrade.OnClikUpgradeDamage"}
{"t": 2.5, "press": "UIUpgrade.OnClickHome"}
)",
         {"Splash", "UpgradeScene", "Home"},
         {"upgrade power", "home"}},
        {{"--scene", "Level1", "--seconds", "6"},
         R"({"t": 2, "press": "UIGamePlay.OnClickPause"}
{"t": 2.5, "press": "UIPause.OnClickSound"}
{"t": 3, "press": "UIPause.OnClickLanguage"}
{"t": 3.5, "press": "UIPause.OnClickMainMenu"}
)",
         {"Splash", "Level1", "Home"},
         {"pause", "sound", "language", "home"}},
    };
    // Both amounts are read from the trace and not written out, since the coins picked up and the
    // price belong to the game's balance and may change.
    int earned = -1, upgradeCost = -1;
    int n = 0;
    for (const Part& part : parts) {
        SCOPED_TRACE(part.scenes[1]);
        // n is raised here, so it is 1 for the first part; the conditions on n further down rely
        // on that.
        const fs::path trace = _dir / ("trace" + std::to_string(++n) + ".jsonl");
        std::vector<std::string> args = {
            "--headless",
            "--data-dir",
            DataDir(),
            "--input",
            File("input" + std::to_string(n) + ".jsonl", part.input).string(),
            "--trace",
            trace.string()};
        args.insert(args.end(), part.flags.begin(), part.flags.end());
        const RunResult r = Run(args);
        ASSERT_EQ(r.code, 0) << r.err;
        std::vector<std::string> scenes, clicks, errors;
        for (const auto& text : Lines(ReadAll(trace))) {
            const auto line = nlohmann::json::parse(text);
            if (line["kind"] == "scene") scenes.push_back(line["name"]);
            if (line["kind"] == "log" && line["name"] == "error" &&
                line["message"].get<std::string>().find("no active button") == std::string::npos)
                errors.push_back(line["message"]);
            if (line["kind"] != "analytics") continue;
            if (line["name"] == "track_click") clicks.push_back(line["params"]["button_name"]);
            if (line["name"] != "track_soft_currency") continue;
            const auto& p = line["params"];
            // The category limits this to the result screen's own report, so coins gained in the
            // shop later in the same part do not overwrite the amount.
            if (n == 1 && p["category"] == "scene_win_lose" && p["source_type"] == "source_coins")
                earned = p["value"];
            if (n == 2 && p["sink_type"] == "sink_coins") upgradeCost = p["value"];
        }
        EXPECT_EQ(scenes, part.scenes);
        EXPECT_THAT(errors, ::testing::IsEmpty());
        // The first part presses "Home" 59 times, yet "home" may appear only once: a press that
        // finds no button is not reported as a click.
        EXPECT_EQ(clicks, part.clicks);
    }
    // Both start at -1, so a value above 0 shows that the trace really had the report. The sum
    // below would otherwise be wrong without saying why.
    ASSERT_GT(earned, 0);
    ASSERT_GT(upgradeCost, 0);

    // The restart: the boot goes home, for a player who has won a level.
    const fs::path trace = _dir / "restart.jsonl", dump = _dir / "state.json";
    const RunResult r = Run({"--headless", "--data-dir", DataDir(), "--seconds", "1", "--trace",
                             trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene") scenes.push_back(line["name"]);
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Home"}));
    const auto saved = nlohmann::json::parse(ReadAll(dump))["saved"];
    EXPECT_EQ(saved["level"], 2);
    // The level's coins, plus the 3000 of the coin pack, less the price of the upgrade. For
    // example, 250 coins earned and an upgrade for 500 would leave 2750.
    EXPECT_EQ(saved["coin"], earned + 3000 - upgradeCost);
    // 100 gems from the developer command, 50 for the coin pack and 20 for the booster pack leave
    // 30.
    EXPECT_EQ(saved["gem"], 100 - 50 - 20);
    EXPECT_EQ(saved["BoosterBullet"], 10);
    EXPECT_EQ(saved["levelDamageTinker"], 1);
    EXPECT_EQ(saved["soundVolume"], 0.0) << "saved with the next save";
    // Only the sound button was pressed, so the music must still be at full volume.
    EXPECT_EQ(saved["musicVolume"], 1.0);
    EXPECT_EQ(saved["LanguageSelected"], "Vi");
}

// A player at level 3, headless, through the menus by presses: Home, the map, level 3's button,
// the pre-level screen with a bullet booster armed, Play, the offer before the level closed,
// and the level started with the booster spent and armed.
TEST_F(App, APlayerAtLevel3GoesFromHomeThroughTheMapAndThePreLevelScreenIntoTheLevel) {
    {
        Engine::PrefStore store(DataDir());
        // Two boosters, so that one spent leaves 1. With a single one, a count of 0 could not be
        // told from a lost entry so easily.
        store.SetInt("level", 3);
        store.SetInt("BoosterBullet", 2);
        store.SetInt("rateActive", 1);  // done with the rating
    }
    // One press a second, each on the scene or screen the previous one led to. The second names
    // its button by its path in the scene, the others by the method bound to them.
    const fs::path input = File("input.jsonl",
                                "{\"t\": 2.5, \"press\": \"UIHome.OnClickPlay\"}\n"
                                "{\"t\": 3.5, \"press\": \"Level/Map/Content/Page1/Level3\"}\n"
                                "{\"t\": 4.5, \"press\": \"UIPlay.OnClickActiveBooster\", "
                                "\"arg\": \"BoosterBullet\"}\n"
                                "{\"t\": 5.5, \"press\": \"UIPlay.OnClickPlay\"}\n"
                                "{\"t\": 6.5, \"press\": \"UIIntroScreen.OnClickSkip\"}\n");
    const fs::path trace = _dir / "trace.jsonl", dump = _dir / "state.json";
    const RunResult r =
        Run({"--headless", "--data-dir", DataDir(), "--seconds", "9", "--input", input.string(),
             "--trace", trace.string(), "--dump-state", dump.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::vector<std::string> scenes, errors, boosters;
    for (const auto& text : Lines(ReadAll(trace))) {
        const auto line = nlohmann::json::parse(text);
        if (line["kind"] == "scene") scenes.push_back(line["name"]);
        if (line["kind"] == "log" && line["name"] == "error") errors.push_back(line["message"]);
        if (line["kind"] == "analytics" && line["name"] == "track_booster")
            boosters.push_back(line["params"]["booster_result"]);
    }
    // "Loading" stands between the pre-level screen and the battle: the level is not loaded
    // directly from PlayScene.
    EXPECT_EQ(scenes, (std::vector<std::string>{"Splash", "Home", "LevelScene", "PlayScene",
                                                "Loading", "Level3"}));
    // No exception is made for presses without a button here. An empty list therefore proves that
    // each of the five found its target at its time.
    EXPECT_THAT(errors, ::testing::IsEmpty());
    EXPECT_EQ(boosters, std::vector<std::string>{"booster_used"});
    const auto state = nlohmann::json::parse(ReadAll(dump));
    // One of the two was spent. Together with the armed state below, this shows that the booster
    // was paid for and also reached the battle.
    EXPECT_EQ(state["saved"]["BoosterBullet"], 1);
    EXPECT_EQ(state["run"]["_currentLevel"], 3);
    EXPECT_EQ(state["run"]["_sceneName"], "Level3");
    EXPECT_EQ(state["run"]["_boosterState"]["BoosterBullet"], true) << "armed for the battle";
    EXPECT_EQ(state["screens"], nlohmann::json({"UIGamePlay"}));
}
