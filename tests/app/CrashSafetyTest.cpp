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
#include <optional>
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

// How far a game has come, read from its trace while it runs or after: the "UpdateAssets" lines
// so far. Only whole lines count: a read can end inside one being written (that part waits for
// the rest), and a kill can cut the last one short.
class TraceWatch {
public:
    explicit TraceWatch(fs::path trace) : _trace(std::move(trace)) {}
    int Poll() {
        if (!_in.is_open()) {
            _in.open(_trace, std::ios::binary);
            if (!_in.is_open()) return _events;
        }
        _in.clear();  // at the end last time; the file may have grown since
        char buffer[4096];
        while (_in.read(buffer, sizeof buffer) || _in.gcount() > 0) {
            _partial.append(buffer, static_cast<std::size_t>(_in.gcount()));
            for (std::size_t end; (end = _partial.find('\n')) != std::string::npos;) {
                const auto line = nlohmann::json::parse(_partial.substr(0, end), nullptr, false);
                if (!line.is_discarded() && line.is_object() &&
                    line.value("name", "") == "UpdateAssets")
                    ++_events;
                _partial.erase(0, end + 1);
            }
        }
        return _events;
    }

private:
    fs::path _trace;
    std::ifstream _in;
    std::string _partial;
    int _events = 0;
};

// One game on the recording in its own data folder. It is killed once its trace shows
// `killAtEvent` earn events and then `killDelay` seconds more have passed (killAtEvent < 0:
// never). Moments set by the game's progress, not by the clock, land in the part of the run
// that saves however fast or slow the machine is at the time.
struct Game {
    fs::path data;
    fs::path trace;
    int killAtEvent = -1;
    double killDelay = 0;
    pid_t pid = -1;
    bool killed = false;
    bool ended = false;
    bool hung = false;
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
    const auto deadline = start + std::chrono::seconds(120);
    std::vector<TraceWatch> watches;
    std::vector<std::optional<Clock::time_point>> due(games.size());
    for (Game& g : games) {
        Start(g, recording);
        watches.emplace_back(g.trace);
    }
    for (bool running = true; running;) {
        running = false;
        for (std::size_t i = 0; i < games.size(); ++i) {
            Game& g = games[i];
            if (g.ended) continue;
            int status = 0;
            if (waitpid(g.pid, &status, WNOHANG) == g.pid) {
                g.ended = true;
                g.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                continue;
            }
            running = true;
            const auto now = Clock::now();
            if (now > deadline && !g.hung) {
                ADD_FAILURE() << g.data.filename() << " still runs after 120 s";
                kill(g.pid, SIGKILL);
                g.hung = true;
            }
            if (g.killAtEvent < 0 || g.hung) continue;
            if (!due[i] && watches[i].Poll() >= g.killAtEvent)
                due[i] = now + std::chrono::duration_cast<Clock::duration>(
                                   std::chrono::duration<double>(g.killDelay));
            if (due[i] && now >= *due[i]) {
                kill(g.pid, SIGKILL);
                g.killAtEvent = -1;  // reaped on a later round
            }
        }
        std::this_thread::sleep_for(std::chrono::microseconds(100));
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
    // Whole runs first: they show the saves work at all and how long a frame lasts (the faster
    // of two: the first also pays for a cold start).
    double seconds = 0;
    for (const char* name : {"whole1", "whole2"}) {
        std::vector<Game> whole{{_dir / name, _dir / (std::string(name) + ".trace")}};
        const double took = RunBatch(whole, _recording);
        seconds = seconds == 0 ? took : std::min(seconds, took);
        ASSERT_EQ(TraceWatch(whole[0].trace).Poll(), 2 * kFrames);
        ASSERT_FALSE(whole[0].killed);
        Engine::PrefStore store(whole[0].data.string());
        ASSERT_EQ(store.GetInt("coin"), kFrames);
        ASSERT_EQ(store.GetInt("gem"), kFrames);
    }

    // The same moments on every run of the test: after a random number of earn events (0: during
    // the start), then up to about a frame more, so that kills land before, inside and after a
    // save's transaction. The frame's length only spreads them; the progress places them.
    std::mt19937 random(21);
    std::uniform_int_distribution<int> event(0, 2 * kFrames - 1);
    std::uniform_real_distribution<double> delay(0.0, seconds / kFrames);
    const int trials = Trials();
    int killed = 0, midway = 0;
    for (int first = 0; first < trials && !HasFailure(); first += kSideBySide) {
        std::vector<Game> games;
        for (int trial = first; trial < std::min(trials, first + kSideBySide); ++trial) {
            const fs::path data = _dir / ("trial" + std::to_string(trial));
            const int atEvent = event(random);
            games.push_back({data, data.string() + ".trace", atEvent, delay(random)});
        }
        RunBatch(games, _recording);
        for (const Game& g : games) {
            killed += g.killed ? 1 : 0;
            const int events = TraceWatch(g.trace).Poll();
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
    RecordProperty("killed", killed);
    RecordProperty("midway", midway);
    // The moments must actually land while the game saves, or nothing was tested.
    EXPECT_GT(killed, trials * 3 / 4);
    EXPECT_GT(midway, trials * 3 / 4);
}
