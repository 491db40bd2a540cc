#include "Runner.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "FrameTimes.h"
#include "WindowMode.h"
#include "bridges/local/LocalNotificationService.h"
#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/StateHash.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/Input.h"
#include "engine/platform/QuitSignals.h"
#include "engine/platform/RecordingPlayer.h"
#include "engine/platform/RunRecording.h"
#include "engine/platform/WallClock.h"
#include "engine/render/RenderDevice.h"
#include "engine/store/DataFolderLock.h"
#include "engine/store/PrefStore.h"
#include "game/cheats/CheatHandler.h"
#include "game/core/GameComponents.h"
#include "game/screens/boot/MySceneNames.h"
#include "game/screens/boot/UISplashScene.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

constexpr double kHeadlessSeconds = 10;
constexpr int kDefaultFps = 60;
constexpr uint32_t kHeadlessSeed = 1;

int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return 2;
}

// A write at the end of the run that failed: the progress, the trace or the state dump.
constexpr int kWriteFailed = 3;
int WriteFailed(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return kWriteFailed;
}

// A quit signal asks the loop to stop after this frame, so that the game saves on its way out.
bool QuitOnSignal() {
    const int signal = QuitSignals::Received();
    if (signal == 0) return false;
    if (!Application::IsQuitRequested()) {
        Log::Info(std::string(QuitSignals::Name(signal)) + " received: saving and quitting");
        Application::Quit();
    }
    return true;
}

// Can the file be written? Probed before anything starts, without truncating it.
bool Writable(const std::string& path) {
    std::ofstream probe(path, std::ios::app);
    return static_cast<bool>(probe);
}

// The same for a file written later: its folder is made, and a probe file is not left behind.
bool WritableNew(const std::string& path) {
    std::error_code ec;
    const fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) fs::create_directories(parent, ec);
    if (fs::is_directory(path, ec)) return false;
    const bool existed = fs::exists(path, ec);
    const bool ok = Writable(path);
    if (ok && !existed) fs::remove(path, ec);
    return ok;
}

// What the store file holds (not what memory holds: after a failed save they differ).
nlohmann::json SavedPreferences(const PrefStore& store) {
    nlohmann::json saved = nlohmann::json::object();
    for (const auto& [key, value] : store.Saved()) {
        std::visit([&saved, &key = key](const auto& v) { saved[key] = v; }, value);
    }
    return saved;
}

// What the dump says of the game, taken while the world still runs: "run", "notifications",
// "hash" (of the battle state, for replays) and the members the game provides ("screens").
nlohmann::json GameState(const World& world) {
    const nlohmann::json run = Application::RunState();
    nlohmann::json state = {
        {"run", run},
        {"notifications", Halvorin::LocalServices::Notifications()->PendingJson()},
        {"hash", StateHash(world, run)}};
    const nlohmann::json members = Application::StateMembers();
    for (auto it = members.begin(); it != members.end(); ++it)
        state[it.key()] = it.value();
    return state;
}

// Written after the last save, so that "saved" is what the file holds.
bool WriteDumpState(const std::string& path, const PrefStore& store, const nlohmann::json& state) {
    nlohmann::json dump = state;
    dump["saved"] = SavedPreferences(store);
    std::ofstream out(path, std::ios::trunc);
    out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    out.close();
    return !out.fail();
}

// The preferences a recording started from, in place of whatever the store held.
void LoadSavedPreferences(PrefStore& store, const nlohmann::json& saved) {
    store.DeleteAll();
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it->is_string()) {
            store.SetString(it.key(), it->get<std::string>());
        } else if (it->is_number_integer()) {
            store.SetInt(it.key(), it->get<int>());
        } else {
            store.SetFloat(it.key(), it->get<float>());
        }
    }
    store.Flush();
}

// The local services' settings of a data folder as JSON, null when it has none or they do not
// parse (the services then run on their defaults, and so will the replay).
nlohmann::json ServiceSettingsOf(const std::string& dataDir) {
    std::ifstream in(fs::path(dataDir) / Halvorin::LocalServiceSettings::FileName);
    if (!in) return nullptr;
    nlohmann::json settings = nlohmann::json::parse(in, nullptr, false);
    return settings.is_discarded() ? nlohmann::json() : settings;
}

// A replay's data folder gets the recorded run's settings, or none.
bool WriteServiceSettings(const std::string& dataDir, const nlohmann::json& settings) {
    const fs::path file = fs::path(dataDir) / Halvorin::LocalServiceSettings::FileName;
    std::error_code ec;
    if (settings.is_null()) {
        fs::remove(file, ec);
        return !ec;
    }
    std::ofstream out(file, std::ios::trunc);
    out << settings.dump(2) << '\n';
    return static_cast<bool>(out);
}

// A folder under the system's temporary folder, removed with what is in it.
class TemporaryFolder {
public:
    TemporaryFolder() = default;
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    ~TemporaryFolder() {
        std::error_code ignored;
        if (!_path.empty()) fs::remove_all(_path, ignored);
    }
    bool Make() {
        std::error_code ec;
        std::string pattern = (fs::temp_directory_path(ec) / "velmora-replay-XXXXXX").string();
        if (ec || !mkdtemp(pattern.data())) return false;
        _path = pattern;
        return true;
    }
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

struct Scripts {
    InputTimeline input;
    CommandTimeline commands;
    // Delivers what is due by `until`, the end of the coming frame of length dt. What that
    // writes to the trace belongs to the coming frame, so it is stamped with that frame's clock
    // (computed as World::Frame will).
    void DeliverBefore(const World& world, float dt, double until) {
        const Time& t = world.time();
        const float scaledDt = dt * t.timeScale;
        Trace::SetClock(t.frameCount + 1, t.time + scaledDt, t.unscaledTime + dt);
        input.DeliverUntil(until);
        commands.DeliverUntil(until);
    }
};

// `clock` is the script clock: unscaled seconds since the start, also while no frames run.
void RunHeadless(World& world, const Options& o, Scripts& scripts, FrameTimes& times,
                 double& clock) {
    const int fps = o.fps.value_or(kDefaultFps);
    const long frames = std::lround(o.seconds.value_or(kHeadlessSeconds) * fps);
    const float dt = 1.0f / static_cast<float>(fps);
    for (long i = 1; i <= frames && !Application::IsQuitRequested() && !QuitOnSignal(); ++i) {
        // Events due by the end of the coming frame arrive before it, then become its edges.
        // Frame i ends at exactly i/fps; the world's float clock may drift from that.
        clock = static_cast<double>(i) / fps;
        scripts.DeliverBefore(world, dt, clock);
        // As in the window: a game sent to the background or out of focus runs no frames.
        if (scripts.input.app().paused()) continue;
        const auto start = std::chrono::steady_clock::now();
        Input::BeginFrame();
        world.Frame(dt);
        times.Frame(world.time().frameCount, start, 0, 0);
    }
}

// --screenshots: a shot of every scene loaded and screen opened, once it has settled (its
// slide-ins and fades done), one per frame when they come close together. A scene is also shot
// in its first frame, as it opens: the loading scene lives for only a handful of frames; its
// settled shot ("-settled") is left out when another scene has replaced it by then.
class ScreenShots {
public:
    static constexpr double kSettle = 1.5;

    explicit ScreenShots(std::string dir) : _dir(std::move(dir)) {
        if (_dir.empty()) return;
        _previous = Trace::SetObserver([this](const nlohmann::json& line) {
            const std::string kind = line.value("kind", "");
            const double rt = line.value("rt", 0.0);
            const std::string name = line.value("name", "");
            if (kind == "scene") {
                Add({rt, name, name});
                Add({rt + kSettle, name + "-settled", name});
            } else if (kind == "screen" && line.value("state", "") == "open") {
                Add({rt + kSettle, name, ""});
            }
        });
    }
    ~ScreenShots() {
        if (!_dir.empty()) Trace::SetObserver(std::move(_previous));
    }
    ScreenShots(const ScreenShots&) = delete;
    ScreenShots& operator=(const ScreenShots&) = delete;

    void BeforePresent(Engine::Window& window, double now) {
        while (!_pending.empty() && _pending.front().at <= now) {
            const Pending shot = _pending.front();
            _pending.erase(_pending.begin());
            if (!shot.scene.empty() && Scenes::ActiveSceneName() != shot.scene) continue;
            char prefix[16];
            std::snprintf(prefix, sizeof prefix, "%02d-", ++_count);
            window.RequestScreenshot((fs::path(_dir) / (prefix + shot.name + ".png")).string());
            return;
        }
    }

private:
    struct Pending {
        double at;
        std::string name;
        std::string scene;  // taken only while this scene is the active one; "" for a screen
    };
    // In the order they fall due.
    void Add(Pending shot) {
        auto at = std::upper_bound(_pending.begin(), _pending.end(), shot.at,
                                   [](double t, const Pending& p) { return t < p.at; });
        _pending.insert(at, std::move(shot));
    }

    std::string _dir;
    std::vector<Pending> _pending;
    int _count = 0;
    Trace::Observer _previous;
};

// Frame by frame as recorded: what reached the game before a frame, then the frame.
void RunReplay(World& world, RecordingPlayer& player, double& clock) {
    while (!player.done() && !Application::IsQuitRequested()) {
        const Time& t = world.time();
        Trace::SetClock(t.frameCount + 1, t.time, t.unscaledTime);
        const float dt = player.DeliverNextFrame(world);
        if (dt < 0) break;  // events after the last frame: the run ended there
        clock += dt;
        Input::BeginFrame();
        world.Frame(dt);
    }
}

void RunWindow(World& world, Engine::Window& window, const Options& o, Scripts& scripts,
               ScreenShots& shots, FrameTimes& times, double& clock) {
    // Scripts are delivered once the frame's length is known, before its input frame starts.
    window.SetFrameStartHandler([&world, &scripts](float dt) {
        scripts.DeliverBefore(world, dt, world.time().unscaledTime + dt);
    });
    // Unfocused, the game stands still; commands, signals and the time limit do not.
    window.SetPausedHandler([&window, &o] {
        Application::RunPausedPolls();
        if (QuitOnSignal() || Application::IsQuitRequested() ||
            (o.seconds && window.runTime() >= *o.seconds))
            window.Close();
    });
    while (!Application::IsQuitRequested() && !QuitOnSignal() && window.NextFrame(world)) {
        const auto start = std::chrono::steady_clock::now();
        const int rasterised = window.device().sprites().rasterisations();
        clock += window.deltaTime();
        world.Frame(window.deltaTime());
        shots.BeforePresent(window, world.time().unscaledTime);
        RunRecording::FrameRan(world.time().frameCount, window.deltaTime());
        window.Present(world);
        times.Frame(world.time().frameCount, start, window.lastPrepareMs(),
                    window.device().sprites().rasterisations() - rasterised);
        if (o.seconds && window.runTime() >= *o.seconds) break;
    }
    window.SetPausedHandler(nullptr);
    window.SetFrameStartHandler(nullptr);
}

}  // namespace

int Run(const Options& o) {
    RegisterEngineComponents();
    App::RegisterGameComponents();

    const std::string resources = o.resources.empty() ? VELMORA_SOURCE_RESOURCES : o.resources;
    std::error_code ec;
    if (!fs::is_directory(resources, ec)) {
        return Fail("--resources: \"" + resources + "\" is not a folder");
    }
    Resources::SetRoot(resources);

    if (o.checkContent) {
        Log::SetStderrEnabled(false);  // the problems themselves are the output
        const auto problems = Resources::CheckContent();
        for (const auto& line : problems)
            std::puts(line.c_str());
        return problems.empty() ? 0 : 1;
    }

    // Everything that can be wrong with the command line is found before anything starts.
    std::string error;
    RunRecording::Recording recording;
    if (!o.replay.empty() && !RunRecording::Read(o.replay, recording, error)) {
        return Fail("--replay: " + error);
    }
    const bool replaying = !o.replay.empty();
    std::vector<InputEvent> pointer;
    std::vector<CommandEvent> commands;
    if (!o.input.empty() && !ReadInputScript(o.input, pointer, error)) {
        return Fail("--input: " + error);
    }
    if (!o.commands.empty() && !ReadCommandScript(o.commands, commands, error)) {
        return Fail("--commands: " + error);
    }
    // The scene to start with after the boot scene: "" for the player's (a replay's is its
    // recorded run's).
    const std::string scene = replaying ? recording.header.scene : o.scene;
    if (!scene.empty() && !Scenes::SceneExists(scene)) {
        return Fail(std::string(replaying ? "--replay" : "--scene") + ": no scene \"" + scene +
                    "\" in " + resources + "/Scenes");
    }
    // A replay starts from the recording's saved state; without --data-dir it does so in a
    // folder of its own, so that it never touches the player's progress.
    TemporaryFolder replayFolder;
    if (replaying && o.dataDir.empty() && !replayFolder.Make()) {
        return Fail("--replay: cannot make a temporary data folder");
    }
    const std::string dataDir = !o.dataDir.empty() ? o.dataDir
                                : replaying        ? replayFolder.path()
                                                   : DefaultDataDir();
    fs::create_directories(dataDir, ec);
    if (!fs::is_directory(dataDir, ec)) {
        return Fail("--data-dir: cannot create the folder \"" + dataDir + "\"");
    }
    if (!o.trace.empty() && !Writable(o.trace)) {
        return Fail("--trace: cannot write \"" + o.trace + "\"");
    }
    if (!o.dumpState.empty() && !Writable(o.dumpState)) {
        return Fail("--dump-state: cannot write \"" + o.dumpState + "\"");
    }
    if (o.screenshotAfter && !WritableNew(o.screenshotPath)) {
        return Fail("--screenshot-after: cannot write \"" + o.screenshotPath + "\"");
    }
    if (!o.screenshotsDir.empty()) {
        fs::create_directories(o.screenshotsDir, ec);
        if (!fs::is_directory(o.screenshotsDir, ec))
            return Fail("--screenshots: cannot create the folder \"" + o.screenshotsDir + "\"");
    }
    FrameTimes times;
    if (!o.frameTimes.empty() && !times.Open(o.frameTimes)) {
        return Fail("--frame-times: cannot write \"" + o.frameTimes + "\"");
    }
    if (!o.record.empty() && !WritableNew(o.record)) {
        return Fail("--record: cannot write \"" + o.record + "\"");
    }
    // Held to the end: a second copy on the same folder would overwrite this one's progress.
    const auto folderLock = DataFolderLock::Acquire(dataDir, error);
    if (!folderLock) return Fail(error);
    // Opened before anything can log, so that every warning and error is in it.
    if (!o.trace.empty() && !Trace::Open(o.trace)) {
        return Fail("--trace: cannot write \"" + o.trace + "\"");
    }
    Trace::SetClock(0, 0, 0);

    std::unique_ptr<Engine::Window> window;
    if (!o.headless) {
        window = OpenGameWindow(o, dataDir, error);
        if (!window) {
            Trace::Close();
            return Fail(error + "; run with --headless to play without a display");
        }
        times.Step("window");
        Audio::UseDevice();
    } else if (replaying) {
        const RunRecording::Header& h = recording.header;
        Screen::Set(h.width, h.height, h.dpi);
    } else {
        Screen::Set(1080, 1920, 96);
    }
    // After the window: SDL installs its own handlers for two of them when its video starts.
    QuitSignals::Install();

    const bool autopilot = replaying ? recording.header.autopilot : o.autopilot;
    const Cheats::CheatHandler::StartOptions commandOptions{
        .headless = o.headless,
        .commandsFile = replaying ? recording.header.commands : !o.commands.empty(),
        .devCommands = o.devCommands};
    Application::Configure({o.headless, autopilot, o.autopilotRevives, dataDir});
    auto store = std::make_unique<PrefStore>(dataDir);
    PrefStore::SetCurrent(store.get());
    if (replaying) LoadSavedPreferences(*store, recording.header.saved);
    const uint32_t seed =
        replaying ? recording.header.seed
                  : o.seed.value_or(o.headless ? kHeadlessSeed : std::random_device{}());
    Random::Seed(seed);
    // A headless run's wall clock follows the script clock, so that it repeats exactly; the
    // window's follows real time. Set before the services, which read what is due. A replay
    // starts from the recorded run's clock.
    double scriptClock = 0;
    if (o.headless) WallClock::SetElapsedSource([&scriptClock] { return scriptClock; });
    if (replaying) {
        WallClock::Set(recording.header.now);
    } else if (o.now) {
        WallClock::Set(*o.now);
    }
    if (!o.record.empty()) {
        // A recorded run's clock moves with its frames, as its replay's will: the system clock
        // would tick at other moments of the run (and on while the window stands paused).
        WallClock::SetElapsedSource([&scriptClock] { return scriptClock; });
        WallClock::Set(WallClock::Now());
        RunRecording::Header h;
        h.seed = seed;
        h.now = WallClock::Now();
        h.scene = scene;
        h.autopilot = autopilot;
        h.commands = Cheats::CheatHandler::IsWanted(commandOptions);
        h.width = Screen::width();
        h.height = Screen::height();
        h.dpi = Screen::dpi();
        h.saved = SavedPreferences(*store);
        h.services = ServiceSettingsOf(dataDir);
        if (!RunRecording::Start(o.record, h, error)) return Fail("--record: " + error);
    }
    // The stand-ins for the outside services keep their files and settings in the data folder.
    if (replaying && !WriteServiceSettings(dataDir, recording.header.services)) {
        return Fail("--replay: cannot write the local services' settings into \"" + dataDir + "\"");
    }
    Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings::Load(dataDir));
    // Every run begins with the boot scene, which builds the services and the persistent
    // managers before the first scene: the player's, or the one --scene names. Developer
    // commands only for runs that ask for them (and debug builds).
    App::UISplashScene::Configure({.firstScene = scene, .developer = commandOptions});

    int exitCode = 0;
    bool ran = false;
    nlohmann::json state = nlohmann::json::object();
    {
        World world;
        Scripts scripts{InputTimeline(std::move(pointer)), CommandTimeline(std::move(commands))};
        ScreenShots shots(window ? o.screenshotsDir : std::string());
        const bool booting = Scenes::LoadScene(App::MySceneNames::Splash);
        times.Step("boot scene");
        if (!booting) {
            RunRecording::Stop();
            exitCode = Fail(std::string("the boot scene \"") + App::MySceneNames::Splash +
                            "\" could not be loaded");
        } else {
            if (window) {
                RunWindow(world, *window, o, scripts, shots, times, scriptClock);
            } else if (replaying) {
                RecordingPlayer player(std::move(recording));
                RunReplay(world, player, scriptClock);
            } else {
                RunHeadless(world, o, scripts, times, scriptClock);
            }
            if (!RunRecording::Stop()) {
                exitCode = Fail("--record: cannot write \"" + o.record + "\"");
            }
            world.SendApplicationQuit();
            // Only a dump reads it: the hash walks the whole world.
            if (!o.dumpState.empty()) state = GameState(world);
            ran = true;
        }
    }  // the managers are destroyed here, and save once more
    // The last save, after the managers' own: a failure here is a loss the player must hear of.
    if (!store->FlushAtExit() && exitCode == 0) {
        exitCode = WriteFailed(store->IsMemoryOnly()
                                   ? "the progress of this run was not saved: the saved progress "
                                     "could not be read at start (see above)"
                                   : "the progress of this run could not be saved (see above)");
    }
    if (ran && !o.dumpState.empty() && !WriteDumpState(o.dumpState, *store, state) &&
        exitCode == 0) {
        exitCode = WriteFailed("--dump-state: writing \"" + o.dumpState + "\" failed");
    }
    AsyncLoop::Reset();
    Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());  // closes their files
    PrefStore::SetCurrent(nullptr);
    store.reset();
    QuitSignals::Uninstall();
    WallClock::SetElapsedSource(nullptr);
    WallClock::UseSystemClock();
    if (!Trace::Close() && exitCode == 0) {
        exitCode = WriteFailed("--trace: writing \"" + o.trace + "\" failed (" + Trace::Failure() +
                               "); the trace is incomplete");
    }
    Audio::SetBackend(nullptr);
    times.Step("exit");
    if (!times.ok() && exitCode == 0) {
        exitCode = WriteFailed("--frame-times: writing \"" + o.frameTimes + "\" failed");
    }
    return exitCode;
}
