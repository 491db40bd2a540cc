// Kills a headless game with SIGKILL at random moments while it earns and saves, then opens its
// store: it must open cleanly and hold the state of the last save or of the one in progress,
// never a mix of two saves and never less.
//
// The game is driven by a replay: every frame two developer commands earn a coin and a gem, then
// the application goes to the background and back, which saves both in one flush. So every saved
// state has as many coins as gems, and the trace (one line per event, flushed as it is written)
// says how far the game had come: the save of frame n follows the second "UpdateAssets" of
// frame n and precedes the first of frame n + 1.
//
// VELMORA_CRASH_TRIALS sets the number of kills (default 200; 1,000 for a longer local run).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 60;
constexpr int kSideBySide = 4;

std::string EarningRecording() {
    std::ostringstream out;
    out << R"({"recording": 1, "seed": 1, "now": 0, "scene": "EngineTest", "autopilot": false,)"
        << R"( "commands": true, "screen": [1080, 1920, 96], "saved": {}})" << '\n';
    for (int f = 1; f <= kFrames; ++f) {
        out << R"({"f": )" << f << R"(, "cmd": "{\"cmd\": \"add_coin\", \"data\": \"1\"}"})" << '\n'
            << R"({"f": )" << f << R"(, "cmd": "{\"cmd\": \"add_gem\", \"data\": \"1\"}"})" << '\n'
            << R"({"f": )" << f << R"(, "app": "background"})" << '\n'
            << R"({"f": )" << f << R"(, "app": "foreground"})" << '\n'
            << R"({"f": )" << f << R"(, "dt": 0.0166667})" << '\n';
    }
    return out.str();
}

// "UpdateAssets" lines of the trace; a line cut short by the kill does not count.
int EarnEvents(const fs::path& trace) {
    std::ifstream in(trace);
    int count = 0;
    for (std::string text; std::getline(in, text);) {
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (!line.is_discarded() && line.value("name", "") == "UpdateAssets") ++count;
    }
    return count;
}

// One game on the recording in its own data folder, killed after `killAfter` seconds (< 0:
// never).
struct Game {
    fs::path data;
    fs::path trace;
    double killAfter = -1;
    pid_t pid = -1;
    bool killed = false;
};

void Start(Game& game, const fs::path& recording) {
    const std::string binary = VELMORA_BINARY;
    std::vector<std::string> args{
        binary,    "--replay",         recording.string(), "--data-dir", game.data.string(),
        "--trace", game.trace.string()};
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    game.pid = fork();
    if (game.pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
}

// Runs the games side by side (saving mostly waits for the disk), each killed at its moment.
// Answers how long the batch took.
double RunBatch(std::vector<Game>& games, const fs::path& recording) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    for (Game& g : games)
        Start(g, recording);
    std::vector<Game*> byMoment;
    for (Game& g : games) {
        if (g.killAfter >= 0) byMoment.push_back(&g);
    }
    std::sort(byMoment.begin(), byMoment.end(),
              [](const Game* a, const Game* b) { return a->killAfter < b->killAfter; });
    for (Game* g : byMoment) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(g->killAfter));
        kill(g->pid, SIGKILL);
    }
    for (Game& g : games) {
        int status = 0;
        waitpid(g.pid, &status, 0);
        g.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }
    return std::chrono::duration<double>(Clock::now() - start).count();
}

int Trials() {
    const char* text = std::getenv("VELMORA_CRASH_TRIALS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 200;
}

class CrashSafety : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "velmora-crash-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        _recording = _dir / "earn.recording.jsonl";
        std::ofstream(_recording) << EarningRecording();
    }
    void TearDown() override { fs::remove_all(_dir); }

    fs::path _dir;
    fs::path _recording;
};

}  // namespace

TEST_F(CrashSafety, AKilledGameLeavesTheLastSaveOrTheOneInProgressNeverAMix) {
    // Whole runs first: they show the saves work at all and how long a run lasts (the faster of
    // two: the first also pays for a cold start).
    double seconds = 0;
    for (const char* name : {"whole1", "whole2"}) {
        std::vector<Game> whole{{_dir / name, _dir / (std::string(name) + ".trace")}};
        const double took = RunBatch(whole, _recording);
        seconds = seconds == 0 ? took : std::min(seconds, took);
        ASSERT_FALSE(whole[0].killed);
        Engine::PrefStore store(whole[0].data.string());
        ASSERT_EQ(store.GetInt("coin"), kFrames);
        ASSERT_EQ(store.GetInt("gem"), kFrames);
    }

    // The same moments on every run of the test, within the part of a run that saves (side by
    // side the games run no faster than alone, so they are still saving then).
    std::mt19937 random(21);
    std::uniform_real_distribution<double> moment(0.0, 0.9 * seconds);
    const int trials = Trials();
    int killed = 0, midway = 0;
    for (int first = 0; first < trials && !HasFailure(); first += kSideBySide) {
        std::vector<Game> games;
        for (int trial = first; trial < std::min(trials, first + kSideBySide); ++trial) {
            const fs::path data = _dir / ("trial" + std::to_string(trial));
            games.push_back({data, data.string() + ".trace", moment(random)});
        }
        RunBatch(games, _recording);
        for (const Game& g : games) {
            killed += g.killed ? 1 : 0;
            const int events = EarnEvents(g.trace);
            Engine::LogCapture log;
            int coin = 0, gem = 0;
            {
                Engine::PrefStore store(g.data.string());
                coin = store.GetInt("coin");
                gem = store.GetInt("gem");
            }
            SCOPED_TRACE(g.data.filename().string() + ": " + std::to_string(events) +
                         " earn events traced, coin " + std::to_string(coin) + ", gem " +
                         std::to_string(gem));
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0) << "the store opens cleanly";
            EXPECT_EQ(coin, gem) << "one save, not parts of two";
            // Frame n's save comes after its two events and before frame n + 1's first.
            const int started = (events + 1) / 2;
            EXPECT_GE(coin, started - 1) << "a save that had finished is lost";
            EXPECT_LE(coin, events / 2) << "more than was ever earned";
            midway += coin > 0 && coin < kFrames ? 1 : 0;
            fs::remove_all(g.data);
            fs::remove(g.trace);
        }
    }
    // The moments must actually land while the game saves, or nothing was tested.
    EXPECT_GT(killed, trials / 2);
    EXPECT_GT(midway, trials / 2);
}
