// CPU cost of drawing a frame through SDL's software renderer into an offscreen 1080x1920
// surface (the fallback path: a window normally draws on the GPU), reported as a fraction of
// the 16.7 ms frame budget in the "budget" counter.
//
//   Sprites/2000        2,000 sprites: bullets, enemies and coins, a few of them rotated
//   Particles/20        20 particle systems (about 35 particles each), simulated and drawn
//   Screen/TextAndRects a full UI screen through canvas, layout and the renderer's UI pass:
//                       panels, buttons, icons and 40 texts, two of them changing every frame
//   Frame               all of it over a scrolling backdrop
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

using namespace Engine;

namespace {

constexpr double kBudgetMs = 1000.0 / 60.0;

// A full UI screen through the real UI path: a canvas of rect transforms with a dim
// background, a panel, 38 buttons (image, coin icon, rich-text label) and two labels that change
// every frame (a score and a timer), laid out, collected and drawn by the renderer.
struct Ticker : Component {
    Text* score = nullptr;
    Text* timer = nullptr;
    int frame = 0;
    void Update() override {
        score->SetText("Điểm: " + std::to_string(frame * 10));
        timer->SetText(std::to_string(frame / 60) + "." + std::to_string(frame % 60));
        ++frame;
    }
};

RectTransform* UiElement(World& world, GameObject* parent, const char* name, Vec2 anchor,
                         Vec2 position, Vec2 size) {
    auto* rt = world.CreateObject(name, parent)->AddComponent<RectTransform>();
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0, 0});
    rt->SetAnchoredPosition(position);
    rt->SetSizeDelta(size);
    return rt;
}

Text* UiLabel(World& world, GameObject* parent, Vec2 position, Vec2 size, float fontSize) {
    auto* text = UiElement(world, parent, "label", {0, 0}, position, size)
                     ->gameObject()
                     .AddComponent<Text>();
    text->SetFontSize(fontSize);
    text->SetRaycastTarget(false);
    return text;
}

void BuildUiScreen(World& world) {
    GameObject* canvas = world.CreateObject("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<CanvasScaler>()->SetMatchWidthOrHeight(0);
    canvas->AddComponent<Canvas>()->SetSortingOrder(10);
    auto* dim = UiElement(world, canvas, "dim", {0, 0}, {0, 0}, {1080, 1920})
                    ->gameObject()
                    .AddComponent<Image>();
    dim->SetColor({0, 0, 0, 0.5f});
    auto* panel = UiElement(world, canvas, "panel", {0, 0}, {60, 200}, {960, 1500});
    panel->gameObject().AddComponent<Image>()->SetColor({0.1f, 0.12f, 0.3f, 0.95f});
    for (int i = 0; i < 19; ++i) {
        for (int c = 0; c < 2; ++c) {
            const int n = i * 2 + c;
            // Panel-relative: the panel starts 200 units up and 60 in.
            GameObject* button = &UiElement(world, &panel->gameObject(), "button", {0, 0},
                                            {40 + 460 * float(c), 1400 - float(i) * 74}, {420, 64})
                                      ->gameObject();
            auto* look = button->AddComponent<Image>();
            look->SetColor({0.2f, 0.5f, 0.9f, 1});
            button->AddComponent<Button>()->SetTargetGraphic(look);
            auto* icon = UiElement(world, button, "icon", {0, 0}, {4, 4}, {56, 56})
                             ->gameObject()
                             .AddComponent<Image>();
            icon->SetSprite("Sprites/Battle/coin");
            icon->SetRaycastTarget(false);
            Text* label = UiLabel(world, button, {70, 0}, {340, 64}, 40);
            label->SetRichText(true);
            label->SetAlignment(TextAnchor::MiddleLeft);
            label->SetText("Nhiệm vụ " + std::to_string(n + 1) + ": <color=#59A7F3>" +
                           std::to_string(100 * n) + "</color> xu");
        }
    }
    auto* ticker = canvas->AddComponent<Ticker>();
    ticker->score = UiLabel(world, canvas, {0, 1780}, {1080, 100}, 64);
    ticker->score->SetAlignment(TextAnchor::UpperCenter);
    ticker->timer = UiLabel(world, canvas, {0, 80}, {1080, 100}, 64);
    ticker->timer->SetAlignment(TextAnchor::UpperCenter);
}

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
    void AddUi() { BuildUiScreen(*_world); }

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
