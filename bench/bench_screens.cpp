// Screens at rest. The menus: the screen gallery with the currency bar, the bottom bar, the booster
// information popup and a confirmation dialog open, nothing on them changing. Reports the frame
// time as a fraction of the 16.7 ms budget, heap allocations per frame (expected: 0) and, when
// drawn through the software renderer, text layouts per frame (expected: 0: unchanged texts are
// drawn from the text cache).
//
//   Screens/Update   the frames alone (headless)
//   Screens/Draw     the frames and drawing them into an offscreen 1080x1920 surface
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "AllocationCounter.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "game/core/GameComponents.h"
#include "game/progress/ManagerData.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/common/UIInfoBooster.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

void BM_Screens(benchmark::State& state) {
    const bool draw = state.range(0) != 0;
    Log::SetStderrEnabled(false);  // the stand-in services' warnings are not the point here
    RegisterEngineComponents();
    App::RegisterGameComponents();
    Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
    Screen::Set(1080, 1920, 96);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, 1080, 1920, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    auto device = std::make_unique<RenderDevice>(sdl);
    {
        World world;
        Instantiate("Prefabs/Managers");
        Scenes::LoadScene("ScreensTest");
        auto frame = [&] {
            world.Frame(kFrame);
            if (!draw) return;
            device->BeginFrame({0, 0, 0, 1});
            world.System<Renderer>().Render(*device);
            device->EndFrame();
        };
        frame();
        if (App::UIInfoBooster* info = App::UIBase<App::UIInfoBooster>::GetInstance())
            info->gameObject().SetActive(true);
        if (App::UIConfirm* confirm = App::UIBase<App::UIConfirm>::GetInstance())
            confirm->Show(
                "Out of coins\nBuy more?", [] {}, [] {}, nullptr);
        // Warm-up: the bar has slid in, every text is laid out once, every buffer is sized.
        for (int i = 0; i < 180; ++i)
            frame();

        const std::int64_t allocationsBefore = Bench::AllocationCount();
        const int layoutsBefore = device->text().layouts();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            frame();
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const std::int64_t allocations = Bench::AllocationCount() - allocationsBefore;
        const int layouts = device->text().layouts() - layoutsBefore;
        const auto frames = static_cast<double>(state.iterations());
        state.counters["budget_fraction"] = elapsed.count() / frames / (1.0 / 60.0);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
        state.counters["text_layouts_per_frame"] = static_cast<double>(layouts) / frames;
    }
    device.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_Screens)->ArgNames({"draw"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The battle's screens at rest: the battle screen over a battle paused by a lifted finger
// (hold-to-play: the hint shows, the time stands still), then the result scene after a win.
// Frames alone, headless; allocations per frame expected 0.
//
//   BattleScreens/screen:0   the battle screen, paused
//   BattleScreens/screen:1   the result scene
void BM_BattleScreens(benchmark::State& state) {
    const bool result = state.range(0) != 0;
    Log::SetStderrEnabled(false);
    RegisterEngineComponents();
    App::RegisterGameComponents();
    Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
    Screen::Set(1080, 1920, 96);
    {
        World world;
        Instantiate("Prefabs/Managers");
        App::ManagerData* data = App::ManagerData::Instance();
        if (result) {
            data->_earnCoin = 250;
            data->earnStar = 3;
            Scenes::LoadScene("WinLoseScene");
        } else {
            Instantiate("Prefabs/UI/gamePlay");
        }
        world.Frame(kFrame);
        if (!result) {
            data->_gameState = App::GameState::Playing;
            data->_touching = true;  // the finger lifts at the next frame: the battle pauses
        }
        for (int i = 0; i < 180; ++i)
            world.Frame(kFrame);

        const std::int64_t allocationsBefore = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        for (auto _ : state)
            world.Frame(kFrame);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        const std::int64_t allocations = Bench::AllocationCount() - allocationsBefore;
        const auto frames = static_cast<double>(state.iterations());
        state.counters["budget_fraction"] = elapsed.count() / frames / (1.0 / 60.0);
        state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    }
}
BENCHMARK(BM_BattleScreens)->ArgNames({"screen"})->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
