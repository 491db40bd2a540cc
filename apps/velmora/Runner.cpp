#include "Runner.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include "WindowMode.h"
#include "bridges/local/LocalNotificationService.h"
#include "bridges/local/LocalServices.h"
#include "engine/audio/AudioBackend.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/core/Application.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/HeadlessScript.h"
#include "engine/platform/Input.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "game/cheats/CheatHandler.h"
#include "game/core/GameComponents.h"
#include "game/core/PersistentManagers.h"
#include "game/services/GameServices.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

constexpr const char* kStartScene = "EngineTest";
constexpr double kHeadlessSeconds = 10;
constexpr int kDefaultFps = 60;
constexpr uint32_t kHeadlessSeed = 1;

int Fail(const std::string& message) {
    std::fprintf(stderr, "velmora: %s\n", message.c_str());
    return 2;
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

nlohmann::json SavedPreferences() {
    nlohmann::json saved = nlohmann::json::object();
    const PrefStore* store = PrefStore::Current();
    if (!store) return saved;
    for (const auto& [key, value] : store->All()) {
        std::visit([&saved, &key = key](const auto& v) { saved[key] = v; }, value);
    }
    return saved;
}

bool WriteDumpState(const std::string& path, const nlohmann::json& run) {
    nlohmann::json dump = {
        {"saved", SavedPreferences()},
        {"run", run},
        {"notifications", Halvorin::LocalServices::Notifications()->PendingJson()}};
    const nlohmann::json members = Application::StateMembers();
    for (auto it = members.begin(); it != members.end(); ++it)
        dump[it.key()] = it.value();
    std::ofstream out(path, std::ios::trunc);
    out << dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    out.flush();
    return static_cast<bool>(out);
}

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
void RunHeadless(World& world, const Options& o, Scripts& scripts, double& clock) {
    const int fps = o.fps.value_or(kDefaultFps);
    const long frames = std::lround(o.seconds.value_or(kHeadlessSeconds) * fps);
    const float dt = 1.0f / static_cast<float>(fps);
    for (long i = 1; i <= frames && !Application::IsQuitRequested(); ++i) {
        // Events due by the end of the coming frame arrive before it, then become its edges.
        // Frame i ends at exactly i/fps; the world's float clock may drift from that.
        clock = static_cast<double>(i) / fps;
        scripts.DeliverBefore(world, dt, clock);
        // As in the window: a game sent to the background or out of focus runs no frames.
        if (scripts.input.app().paused()) continue;
        Input::BeginFrame();
        world.Frame(dt);
    }
}

void RunWindow(World& world, Engine::Window& window, const Options& o, Scripts& scripts) {
    // Scripts are delivered once the frame's length is known, before its input frame starts.
    window.SetFrameStartHandler([&world, &scripts](float dt) {
        scripts.DeliverBefore(world, dt, world.time().unscaledTime + dt);
    });
    while (!Application::IsQuitRequested() && window.NextFrame(world)) {
        world.Frame(window.deltaTime());
        window.Present(world);
        if (o.seconds && world.time().unscaledTime >= *o.seconds) break;
    }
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
    std::vector<InputEvent> pointer;
    std::vector<CommandEvent> commands;
    if (!o.input.empty() && !ReadInputScript(o.input, pointer, error)) {
        return Fail("--input: " + error);
    }
    if (!o.commands.empty() && !ReadCommandScript(o.commands, commands, error)) {
        return Fail("--commands: " + error);
    }
    const std::string scene = o.scene.empty() ? kStartScene : o.scene;
    if (!Scenes::SceneExists(scene)) {
        return Fail("--scene: no scene \"" + scene + "\" in " + resources + "/Scenes");
    }
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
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

    std::unique_ptr<Engine::Window> window;
    if (!o.headless) {
        window = OpenGameWindow(o, dataDir, error);
        if (!window) return Fail(error + "; run with --headless to play without a display");
        Audio::UseDevice();
    } else {
        Screen::Set(1080, 1920, 96);
    }

    Application::Configure({o.headless, o.autopilot, o.autopilotRevives, dataDir});
    auto store = std::make_unique<PrefStore>(dataDir);
    PrefStore::SetCurrent(store.get());
    Random::Seed(o.seed.value_or(o.headless ? kHeadlessSeed : std::random_device{}()));
    if (!o.trace.empty() && !Trace::Open(o.trace)) {
        return Fail("--trace: cannot write \"" + o.trace + "\"");
    }
    // A headless run's wall clock follows the script clock, so that it repeats exactly; the
    // window's follows real time. Set before the services, which read what is due.
    double scriptClock = 0;
    if (o.headless) WallClock::SetElapsedSource([&scriptClock] { return scriptClock; });
    if (o.now) WallClock::Set(*o.now);
    // The stand-ins for the outside services keep their files and settings in the data folder.
    Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings::Load(dataDir));
    // What the start-up sequence registers (event tracking, remote configuration).
    App::GameServices::ProvideMissing();

    int exitCode = 0;
    {
        World world;
        Scripts scripts{InputTimeline(std::move(pointer)), CommandTimeline(std::move(commands))};
        // The long-lived managers exist before any scene, as the start-up sequence leaves them.
        App::PersistentManagers::Create();
        // Developer commands only for runs that ask for them (and debug builds).
        Cheats::CheatHandler::StartIfWanted({.headless = o.headless,
                                             .commandsFile = !o.commands.empty(),
                                             .devCommands = o.devCommands});
        if (!Scenes::LoadScene(scene)) {
            exitCode = Fail("the start scene \"" + scene + "\" could not be loaded");
        } else {
            if (window) {
                RunWindow(world, *window, o, scripts);
            } else {
                RunHeadless(world, o, scripts, scriptClock);
            }
            world.SendApplicationQuit();
            store->Flush();
            if (!o.dumpState.empty() && !WriteDumpState(o.dumpState, Application::RunState())) {
                exitCode = Fail("--dump-state: cannot write \"" + o.dumpState + "\"");
            }
        }
    }
    AsyncLoop::Reset();
    Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());  // closes their files
    PrefStore::SetCurrent(nullptr);
    store.reset();
    WallClock::SetElapsedSource(nullptr);
    WallClock::UseSystemClock();
    Trace::Close();
    Audio::SetBackend(nullptr);
    return exitCode;
}
