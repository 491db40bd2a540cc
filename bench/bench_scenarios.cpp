// Scenario runner: runs the real program, the way a player or CI does, and prints each figure
// with its goal or reference and the ratio to it.
//
//   start-up, headless   to the end of the first simulated frame of Level1 (the program's
//                        --frame-times), the fastest of 15; goal 6 ms. Where it went (to the
//                        program's statics, to the boot scene built), the whole one-frame run
//                        with its exit and last save, and /bin/true's start for scale beside it
//   start-up, window     the same to the first presented frame, when a display is there (run it
//                        under xvfb-run): from the start of the program to the end of its first
//                        present (the program's --frame-times), the fastest of 7; goal 150 ms.
//                        The whole one-frame run, exit included, beside it
//   idle window          the CPU the window takes on the home screen at rest (5 s), in percent
//                        of one core: frame pacing must sleep, not spin
//   peak memory          resident set at its peak: a headless run of Level1 under the autopilot,
//                        and 2 s of the window; goal 20 MB headless
//   simulation speed     every shipped level (Scenes/Level*.json) under the autopilot for 90 game
//                        seconds, headless, on one core: game seconds per wall second (start-up
//                        taken off), against the 11,000 Level1 reached before
//
//   bench_scenarios [PATH_TO_VELMORA]   (default: the velmora beside this program)

#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr double kLevelSeconds = 90;
constexpr const char* kOneFrame = "0.0167";

struct Result {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0;  // user + system
    long peakKb = 0;
    std::chrono::steady_clock::time_point start;
};

// Runs the program with `args`, output discarded; wall time and peak RSS. posix_spawn, as a
// shell or launcher starts a program: a fork would first copy this process's page tables, a
// millisecond here that is the launcher's and not the game's. The child inherits this process's
// core (main pins it) and its environment.
Result Run(const std::string& binary, std::vector<std::string> args) {
    args.insert(args.begin(), binary);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&files, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &files, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    if (spawned != 0) return Result{};
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Result r;
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    r.peakKb = usage.ru_maxrss;
    r.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                   double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.start = start;
    return r;
}

// The fastest of `n` runs: other work on the machine only ever slows a run down.
Result Fastest(const std::string& binary, const std::vector<std::string>& args, int n) {
    Result best;
    for (int i = 0; i < n; ++i) {
        const Result r = Run(binary, args);
        if (!r.ok) return r;
        if (!best.ok || r.seconds < best.seconds) best = r;
    }
    return best;
}

// A run's start-up from its --frame-times file ({"clock": <steady clock at its start>}, the
// steps, then {"frame": 1, "at": ms, "work": ms}), in seconds from the run's spawn: to the
// program's statics (exec and the dynamic loader), to the boot scene built (when the file names
// that step; the window's step comes before it), and to the end of its first frame (in the
// window, after its present). `frameEnd` < 0 when the file does not say.
struct StartUp {
    double statics = -1, boot = -1, frameEnd = -1;
};

StartUp ReadStartUp(const Result& run, const std::string& times) {
    StartUp s;
    std::FILE* in = std::fopen(times.c_str(), "r");
    if (!in) return s;
    double clock = -1, at = -1, work = -1, boot = -1;
    char line[512];
    while (std::fgets(line, sizeof line, in)) {
        if (clock < 0 && std::sscanf(line, "{\"clock\": %lf}", &clock) == 1) continue;
        if (std::sscanf(line, "{\"step\": \"boot scene\", \"at\": %lf", &boot) == 1) continue;
        if (std::sscanf(line, "{\"frame\": 1, \"at\": %lf, \"work\": %lf", &at, &work) == 2) break;
    }
    std::fclose(in);
    if (clock < 0 || at < 0) return s;
    const double spawned = std::chrono::duration<double>(run.start.time_since_epoch()).count();
    s.statics = clock - spawned;
    if (boot >= 0) s.boot = s.statics + boot / 1000;
    s.frameEnd = s.statics + (at + work) / 1000;
    return s;
}

// The ratio is the figure over its goal or reference: for a cost, below 1 is within the goal;
// for a speed, above 1 is faster than the reference.
void Line(const char* what, double value, const char* unit, double goal) {
    const double ratio = value / goal;
    std::printf("%-44s %10.1f %-6s goal %8.1f   ratio %5.2f\n", what, value, unit, goal, ratio);
}

}  // namespace

int main(int argc, char** argv) {
    // Every run on the core this starts on, so that a run's figures are one core's.
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(sched_getcpu(), &one);
    sched_setaffinity(0, sizeof one, &one);
    // No sound device: its opening time is the machine's, not the game's.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const fs::path self = fs::canonical("/proc/self/exe");
    const std::string binary = argc > 1 ? argv[1] : (self.parent_path() / "velmora").string();
    const fs::path resources = VELMORA_SOURCE_RESOURCES;
    char pattern[] = "/tmp/velmora-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string data = pattern;
    int failures = 0;
    auto failed = [&](const char* what) {
        std::printf("%-44s FAILED (the run did not exit cleanly)\n", what);
        ++failures;
    };

    const std::vector<std::string> headless{"--headless", "--data-dir", data};
    auto with = [](std::vector<std::string> base, std::initializer_list<std::string> more) {
        base.insert(base.end(), more);
        return base;
    };

    // Start-up.
    // To the end of the first simulated frame (from the run's --frame-times), and the whole
    // one-frame run with its exit (the last save) beside it; the fastest of 15 of each.
    const std::string headlessTimes = data + "/frame-times-headless.jsonl";
    Result startHeadless;
    StartUp firstFrame;
    for (int i = 0; i < 15; ++i) {
        const Result r = Run(binary, with(headless, {"--scene", "Level1", "--seconds", kOneFrame,
                                                     "--frame-times", headlessTimes}));
        const StartUp s = r.ok ? ReadStartUp(r, headlessTimes) : StartUp{};
        if (!r.ok || s.frameEnd < 0) {
            startHeadless.ok = false;
            break;
        }
        if (firstFrame.frameEnd < 0 || s.frameEnd < firstFrame.frameEnd) firstFrame = s;
        if (!startHeadless.ok || r.seconds < startHeadless.seconds) startHeadless = r;
    }
    if (startHeadless.ok) {
        Line("start-up to the first frame, headless", firstFrame.frameEnd * 1000, "ms", 6);
        if (firstFrame.boot >= 0) {
            std::printf("%-44s %10.1f ms to the statics, %.1f ms to the boot scene built\n",
                        "  of which", firstFrame.statics * 1000, firstFrame.boot * 1000);
        }
        std::printf("%-44s %10.1f ms\n", "the same run to its exit (one frame)",
                    startHeadless.seconds * 1000);
        // For scale: this machine's cost of starting any program at all, which on a shared
        // virtual machine moves with the neighbours' load by a factor of two.
        if (const Result idle = Fastest("/bin/true", {}, 15); idle.ok) {
            std::printf("%-44s %10.1f ms\n", "  a program that does nothing (/bin/true)",
                        idle.seconds * 1000);
        }
    } else {
        failed("start-up, headless");
    }
    const bool display = std::getenv("DISPLAY") != nullptr;
    if (display) {
        const std::string times = data + "/frame-times.jsonl";
        double firstPresent = -1;
        Result whole;
        for (int i = 0; i < 7; ++i) {
            const Result r = Run(binary, {"--data-dir", data, "--scene", "Level1", "--seconds",
                                          kOneFrame, "--frame-times", times});
            const double present = r.ok ? ReadStartUp(r, times).frameEnd : -1;
            if (!r.ok || present < 0) {
                whole.ok = false;
                break;
            }
            if (firstPresent < 0 || present < firstPresent) firstPresent = present;
            if (!whole.ok || r.seconds < whole.seconds) whole = r;
        }
        if (whole.ok) {
            Line("start-up to the first presented frame, window", firstPresent * 1000, "ms", 150);
            std::printf("%-44s %10.1f ms\n", "the same run to its exit (two frames)",
                        whole.seconds * 1000);
        } else {
            failed("start-up, window");
        }
        // A player who has won a level opens on the home screen; at rest it only animates.
        const Result idle = Run(binary, {"--data-dir", data, "--scene", "Home", "--seconds", "5"});
        if (idle.ok) {
            std::printf("%-44s %10.1f %% of a core (%.2f s CPU in %.2f s)\n",
                        "CPU of the window at rest (Home, 5 s)",
                        100 * idle.cpuSeconds / idle.seconds, idle.cpuSeconds, idle.seconds);
        } else {
            failed("idle window");
        }
    } else {
        std::printf("%-44s skipped: no DISPLAY (run under xvfb-run)\n", "start-up, window");
    }

    // Simulation speed of every shipped level, and the peak memory of the runs.
    std::vector<std::string> levels;
    for (const auto& entry : fs::directory_iterator(resources / "Scenes")) {
        const std::string name = entry.path().stem().string();
        // "Level" and a number: not the map ("LevelScene").
        const bool level = name.size() > 5 && name.rfind("Level", 0) == 0 &&
                           name.find_first_not_of("0123456789", 5) == std::string::npos;
        if (level && entry.path().extension() == ".json") levels.push_back(name);
    }
    std::sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    long peakHeadless = 0;
    const double overhead = startHeadless.ok ? startHeadless.seconds : 0;
    for (const std::string& level : levels) {
        const Result r = Fastest(binary,
                                 with(headless, {"--scene", level, "--autopilot", "--seconds",
                                                 std::to_string(int(kLevelSeconds))}),
                                 3);
        const std::string what = level + " under the autopilot, headless";
        if (!r.ok) {
            failed(what.c_str());
            continue;
        }
        peakHeadless = std::max(peakHeadless, r.peakKb);
        Line(what.c_str(), kLevelSeconds / std::max(1e-6, r.seconds - overhead), "x", 11000);
    }
    if (peakHeadless > 0) Line("peak resident memory, headless", peakHeadless / 1024.0, "MB", 20);
    if (display) {
        const Result r = Run(binary, {"--data-dir", data, "--scene", "Level1", "--seconds", "2"});
        if (r.ok) {
            std::printf("%-44s %10.1f MB\n", "peak resident memory, window (2 s of Level1)",
                        r.peakKb / 1024.0);
        } else {
            failed("peak memory, window");
        }
    }
    fs::remove_all(data);
    return failures ? 1 : 0;
}
