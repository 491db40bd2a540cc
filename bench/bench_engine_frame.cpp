// One engine frame under a heavy battle-like load: 10,000 idle components and 1,000 trigger
// bodies moved by transform, some overlapping (optionally with 20 of them recycled per frame,
// as pooled bullets are). Prints the frame time as a fraction of the 16.7 ms budget and the heap
// allocations per frame once warmed up (expected: 0).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

namespace {

using namespace Engine;

constexpr float kFrame = 1.0f / 60.0f;
constexpr float kHalfWidth = 5.4f, kHalfHeight = 9.6f;  // the 10.8 x 19.2 battle field

// Deterministic, so every run measures the same scene.
struct Random {
    uint32_t state = 12345;
    float Next() {  // [0, 1)
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

// Overrides no tick hook: registered nowhere, costs nothing per frame.
struct Idle : Component {
    int value = 0;
};

long gEnters = 0;

// A bullet or enemy moved by transform, bouncing inside the field.
struct Drifter : Component {
    Vec2 velocity;
    float spin = 0;  // degrees per second
    void Update() override {
        const float dt = world().time().deltaTime;
        Transform& t = transform();
        Vec3 p = t.position() + Vec3(velocity * dt);
        if (p.x < -kHalfWidth || p.x > kHalfWidth) velocity.x = -velocity.x;
        if (p.y < -kHalfHeight || p.y > kHalfHeight) velocity.y = -velocity.y;
        t.SetPosition(p);
        if (spin != 0) t.SetRotation(t.rotation() + spin * dt);
    }
    void OnTriggerEnter(Collider& /*other*/) override { ++gEnters; }
};

// Pool churn: every frame a few bodies are switched off and back on elsewhere, as bullets are
// recycled on hit and fired again.
struct Recycler : Component {
    std::vector<GameObject*> pool;
    int perFrame = 0;
    std::size_t next = 0;
    Random random;
    void Update() override {
        for (int i = 0; i < perFrame && !pool.empty(); ++i) {
            GameObject* o = pool[next++ % pool.size()];
            o->SetActive(false);
            o->transform().SetPosition(Vec2{random.Range(-kHalfWidth, kHalfWidth),
                                            random.Range(-kHalfHeight, kHalfHeight)});
            o->SetActive(true);
        }
    }
};

void BuildScene(World& world, int idleComponents, int bodies, int recycledPerFrame) {
    Random random;
    auto* recycler = world.CreateObject("pool")->AddComponent<Recycler>();
    recycler->perFrame = recycledPerFrame;
    recycler->pool.reserve(static_cast<std::size_t>(bodies));
    constexpr int kIdlePerObject = 5;
    for (int i = 0; i < idleComponents / kIdlePerObject; ++i) {
        GameObject* o = world.CreateObject("idle");
        for (int k = 0; k < kIdlePerObject; ++k)
            o->AddComponent<Idle>();
    }
    for (int i = 0; i < bodies; ++i) {
        GameObject* o = world.CreateObject(i % 2 ? "box" : "circle");
        recycler->pool.push_back(o);
        o->transform().SetPosition(
            Vec2{random.Range(-kHalfWidth, kHalfWidth), random.Range(-kHalfHeight, kHalfHeight)});
        auto* drifter = o->AddComponent<Drifter>();
        drifter->velocity = {random.Range(-3, 3), random.Range(-6, 6)};
        if (i % 2) {
            o->AddComponent<BoxCollider>()->SetSize(
                {random.Range(0.15f, 0.4f), random.Range(0.15f, 0.4f)});
            drifter->spin = random.Range(-90, 90);
        } else {
            o->AddComponent<CircleCollider>()->SetRadius(random.Range(0.08f, 0.2f));
        }
    }
}

void BM_EngineFrame(benchmark::State& state) {
    const int bodies = static_cast<int>(state.range(0));
    World world;
    BuildScene(world, 10000, bodies, static_cast<int>(state.range(1)));
    PhysicsSystem& physics = world.System<PhysicsSystem>();
    // Warm-up: every start has run and the buffers have reached their working size.
    for (int i = 0; i < 600; ++i)
        world.Frame(kFrame);

    const std::int64_t allocationsBefore = Bench::AllocationCount();
    const long entersBefore = gEnters;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        world.Frame(kFrame);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    // Read before the counters are filled: inserting into them allocates.
    const std::int64_t allocations = Bench::AllocationCount() - allocationsBefore;
    const long enters = gEnters - entersBefore;
    const auto frames = static_cast<double>(state.iterations());

    state.counters["budget_fraction"] = elapsed.count() / frames / (1.0 / 60.0);
    state.counters["allocs_per_frame"] = static_cast<double>(allocations) / frames;
    state.counters["enters_per_frame"] = static_cast<double>(enters) / frames;
    state.counters["contacts"] = static_cast<double>(physics.ContactCount());
    state.counters["colliders"] = static_cast<double>(physics.ColliderCount());
}
BENCHMARK(BM_EngineFrame)
    ->ArgNames({"bodies", "recycled"})
    ->Args({1000, 0})
    ->Args({1000, 20})
    ->Args({0, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
