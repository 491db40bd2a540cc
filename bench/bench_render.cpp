// CPU cost of drawing a frame through SDL's software renderer into an offscreen 1080x1920
// surface (the fallback path: a window normally draws on the GPU), reported as a fraction of
// the 16.7 ms frame budget in the "budget" counter.
//
//   Sprites/2000        2,000 sprites: bullets, enemies and coins, a few of them rotated
//   Particles/20        20 particle systems (about 35 particles each), simulated and drawn
//   Screen/TextAndRects a full screen of UI: panels, buttons, icons and 40 text runs, two of
//                       them changing every frame
//   Frame               all of it over a scrolling backdrop
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Display.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/ResourceFiles.h"
#include "engine/World.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

using namespace Engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// Stands in for a UI screen: what a canvas of panels, buttons, icons and labels asks of the
// device each frame.
struct UiScreen : Drawable {
    int frame = 0;
    std::vector<std::string> labels;
    void Awake() override {
        for (int i = 0; i < 38; ++i)
            labels.push_back("Nhiệm vụ " + std::to_string(i + 1) + ": <color=#59A7F3>" +
                             std::to_string(100 * i) + "</color> xu");
    }
    void Draw(DrawContext& ctx) override {
        RenderDevice& d = ctx.device;
        const float w = float(d.viewWidth()), h = float(d.viewHeight()), u = h / 1920.0f;
        d.FillRect({0, 0, w, h}, {0, 0, 0, 0.5f});  // dim background
        d.FillRect({60 * u, 200 * u, w - 120 * u, 1500 * u}, {0.1f, 0.12f, 0.3f, 0.95f});
        TextRun run;
        run.rich = true;
        run.fontSize = 40 * u;
        run.color = {1, 1, 1, 1};
        for (int i = 0; i < 19; ++i) {
            const float y = 1600 * u - float(i) * 74 * u;
            for (int c = 0; c < 2; ++c) {
                const Rect button{(100 + 460 * float(c)) * u, y, 420 * u, 64 * u};
                d.FillRect(button, {0.2f, 0.5f, 0.9f, 1});
                SpriteDraw icon;
                icon.center = {button.x + 32 * u, button.y + 32 * u};
                icon.size = {56 * u, 56 * u};
                d.DrawSprite("Sprites/Battle/coin", icon);
                run.text = labels[std::size_t(i * 2 + c)];
                run.box = {button.x + 70 * u, button.y, button.width - 80 * u, button.height};
                run.vAlign = VAlign::Middle;
                d.DrawText(run);
            }
        }
        // Two labels that change every frame (a score and a timer).
        const std::string score = "Điểm: " + std::to_string(frame * 10);
        const std::string timer = std::to_string(frame / 60) + "." + std::to_string(frame % 60);
        ++frame;
        run.rich = false;
        run.fontSize = 64 * u;
        run.hAlign = HAlign::Center;
        run.text = score;
        run.box = {0, 1780 * u, w, 100 * u};
        d.DrawText(run);
        run.text = timer;
        run.box = {0, 80 * u, w, 100 * u};
        d.DrawText(run);
    }
};

class Scene {
public:
    explicit Scene(int width = 1080, int height = 1920) {
        ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
        Log::SetStderrEnabled(false);
        Random::Seed(7);
        _surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        _sdl = SDL_CreateSoftwareRenderer(_surface);
        _device = std::make_unique<RenderDevice>(_sdl);
        Screen::Set(width, height, 96);
        _world = std::make_unique<World>();
        _world->CreateObject("Main Camera")->AddComponent<Camera>();
    }
    ~Scene() {
        _world.reset();
        _device.reset();
        SDL_DestroyRenderer(_sdl);
        SDL_FreeSurface(_surface);
    }

    void AddBackdrop() {
        auto* mesh = _world->CreateObject("backdrop")->AddComponent<MeshRenderer>();
        mesh->SetSize({10.8f, 19.2f});
        mesh->SetSortingLayer("Background");
        mesh->material().mainTexture = "Sprites/Battle/backdrop";
        // Square tiles, like the picture: tiles in another aspect are stretched, which costs
        // the software renderer several times more.
        mesh->material().mainTextureScale = {2, 19.2f / 5.4f};
        _backdrop = mesh;
    }
    void AddSprites(int count) {
        for (int i = 0; i < count; ++i) {
            // Three bullets for each enemy or coin, as in a busy wave.
            const int kind = i % 5 < 3 ? 0 : (i % 5 == 3 ? 1 : 2);
            static const char* paths[] = {"Sprites/Battle/bullet", "Sprites/Battle/enemy",
                                          "Sprites/Battle/coin"};
            static const Vec2 sizes[] = {{0.25f, 0.5f}, {1, 1}, {0.6f, 0.6f}};
            GameObject* o = _world->CreateObject("s");
            o->transform().SetPosition({Random::Range(-5.2f, 5.2f), Random::Range(-9.4f, 9.4f)});
            if (kind == 1 && i % 10 == 3) o->transform().SetRotation(Random::Range(-30.0f, 30.0f));
            auto* s = o->AddComponent<SpriteRenderer>();
            s->SetSprite(paths[kind]);
            s->SetSize(sizes[kind]);
            s->SetSortingOrder(kind);
        }
    }
    void AddParticles(int count) {
        for (int i = 0; i < count; ++i) {
            GameObject* o = _world->CreateObject("fx", nullptr, false);
            o->transform().SetPosition({Random::Range(-4.5f, 4.5f), Random::Range(-8.0f, 8.0f)});
            auto* ps = o->AddComponent<ParticleSystem>();
            ParticleSettings& s = ps->settings();
            s.duration = 1;
            s.rateOverTime = 30;
            s.bursts = {{0, 10}};
            s.startLifetime = {0.6f, 1.2f};
            s.startSpeed = {1, 3};
            s.startSize = {0.2f, 0.5f};
            s.shape = EmitShape::Circle;
            s.startColor = {1, 0.7f, 0.3f, 1};
            s.colorOverLifetime = LifeGradient::Linear({1, 1, 1, 1}, {1, 0.3f, 0.1f, 0});
            s.sizeOverLifetime = LifeCurve::Linear(1, 0.3f);
            s.blend = i % 2 ? BlendMode::Additive : BlendMode::Alpha;
            o->SetActive(true);
        }
        // Let the systems fill up before measuring.
        for (int f = 0; f < 90; ++f)
            _world->Frame(1.0f / 60.0f);
    }
    void AddUi() {
        auto* ui = _world->CreateObject("ui")->AddComponent<UiScreen>();
        ui->SetSortingLayer("UI");
    }

    // One frame: the world steps (particles simulate, the backdrop scrolls), then it is drawn.
    void Frame() {
        _world->Frame(1.0f / 60.0f);
        if (_backdrop) _backdrop->material().mainTextureOffset.y += 0.002f;
        _device->BeginFrame({0, 0, 0, 1});
        _world->System<Renderer>().Render(*_device);
        _device->EndFrame();
        SDL_RenderFlush(_sdl);
    }
    int drawCalls() const { return _device->drawCalls(); }

private:
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _sdl = nullptr;
    std::unique_ptr<RenderDevice> _device;
    std::unique_ptr<World> _world;
    MeshRenderer* _backdrop = nullptr;
};

void Measure(benchmark::State& state, Scene& scene) {
    scene.Frame();  // rasterise and lay out once, as the first frames of a screen do
    double totalMs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        scene.Frame();
        totalMs +=
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    const double ms = totalMs / double(state.iterations());
    state.counters["frame_ms"] = ms;
    state.counters["budget"] = ms / kBudgetMs;
    state.counters["draws"] = scene.drawCalls();
}

void Sprites(benchmark::State& state) {
    Scene scene(int(state.range(0)), int(state.range(0)) * 16 / 9);
    scene.AddSprites(2000);
    Measure(state, scene);
}
BENCHMARK(Sprites)->Name("Sprites/2000")->Arg(1080)->Arg(540)->Unit(benchmark::kMillisecond);

void Particles(benchmark::State& state) {
    Scene scene;
    scene.AddParticles(20);
    Measure(state, scene);
}
BENCHMARK(Particles)->Name("Particles/20")->Unit(benchmark::kMillisecond);

void UiScreenBench(benchmark::State& state) {
    Scene scene;
    scene.AddUi();
    Measure(state, scene);
}
BENCHMARK(UiScreenBench)->Name("Screen/TextAndRects")->Unit(benchmark::kMillisecond);

void FullFrame(benchmark::State& state) {
    Scene scene;
    scene.AddBackdrop();
    scene.AddSprites(2000);
    scene.AddParticles(20);
    scene.AddUi();
    Measure(state, scene);
}
BENCHMARK(FullFrame)->Name("Frame")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
