// The battle under stress: 500 to 8,000 live bullets of both sides churning through the pool
// around 100 enemies, with contacts on every frame (player bullets hit enemies and the clearing
// box at the top, enemy bullets hit a shield strip near the bottom). Everything is the game's own:
// the pool, the frame dispatcher, the physics layers of a level and the shipped bullet and enemy
// templates. The enemies are the shipped Drone (it zigzags and shoots on its own), made tough
// enough to live through the run; a bench-side driver keeps each side's bullets at half the count,
// firing for the ship and topping up the enemies' own fire.
//
// Prints, for each bullet count, the mean frame time, its share of the 16.7 ms budget, the goal
// (4,000 bullets within 12% and 8,000 within 25% of the budget on one core, fewer bullets in
// proportion), the ratio of the share to that goal, the growth factor per doubling (2 is linear)
// and the heap allocations per frame (malloc itself is counted). With --benchmark_repetitions=N
// the summary keeps the fastest of the N runs of each count.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

#include "AllocationCounter.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/level/DestroyBox.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/battle/weapons/BulletBehavior.h"
#include "game/battle/weapons/BulletNormal.h"
#include "game/core/GameComponents.h"
#include "game/progress/ManagerData.h"

using namespace Engine;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kBudgetMs = 1000.0 / 60.0;
constexpr int kEnemies = 100;
constexpr int kWarmUpFrames = 360;  // enemy bullets live about 2 s: the counts settle well before
constexpr int kMeasuredFrames = 300;

// Live bullets of each side, kept by a small component on every pooled bullet.
struct Tally {
    long live[2] = {0, 0};
    long recycled = 0;
};
Tally gTally;
int gSpawningSide = 0;

struct BulletTally : Component {
    int side = -1;  // taken from the spawner when first enabled
    void OnEnable() override {
        if (side < 0) side = gSpawningSide;
        ++gTally.live[side];
    }
    void OnDisable() override {
        --gTally.live[side];
        ++gTally.recycled;
    }
};

// Keeps each side at half the wanted number of bullets: the ship's bullets rise from the bottom
// edge, the enemies' fall from the enemies towards the bottom.
struct Driver : Component {
    long perSide = 0;
    std::vector<GameObject*> enemies;
    TemplateRef playerBullet{"Prefabs/Bullets/BulletHammer"};
    TemplateRef enemyBullet{"Prefabs/EnemyWeapons/BulletNormal"};
    std::size_t nextEnemy = 0;

    static void Tag(GameObject* bullet, int side) {
        gSpawningSide = side;
        if (!bullet->GetComponent<BulletTally>()) bullet->AddComponent<BulletTally>();
    }
    void Update() override {
        while (gTally.live[0] < perSide) {
            const float x = Random::Range(-5.0f, 5.0f);
            GameObject* b = App::ObjectPoolExtention::Spawn(playerBullet, nullptr, {x, -8.5f});
            b->GetComponent<App::BulletBehavior>()->SetData({x, -8.5f, 0}, {x, 12.5f, 0}, 1);
            Tag(b, 0);
        }
        while (gTally.live[1] < perSide) {
            const Vec3 from = enemies[nextEnemy++ % enemies.size()]->transform().position();
            GameObject* b = App::ObjectPoolExtention::Spawn(enemyBullet, nullptr, from.xy());
            auto* move = b->GetComponent<App::BulletNormal>();
            move->_speed = 6;
            move->_endPosition = {from.x + Random::Range(-3.0f, 3.0f), -12, 0};
            Tag(b, 1);
        }
    }
};

GameObject* Box(World& world, const char* name, Vec2 at, Vec2 size, int layer) {
    GameObject* o = world.CreateObject(name);
    o->transform().SetPosition(at);
    auto* box = o->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetLayer(layer);
    return o;
}

void BuildBattle(World& world, long bullets) {
    Instantiate("Prefabs/GamePlayAutoImport/PhysicsLayers");
    // The battle in play: enemies move and roll their skills only then.
    auto* data = world.CreateObject("ManagerData")->AddComponent<App::ManagerData>();
    data->_gameState = App::GameState::Playing;
    world.CreateObject("ECSUpdate")->AddComponent<App::ECSUpdate>();
    world.CreateObject("ManagerPool")->AddComponent<App::ManagerPool>();
    // The clearing boxes around the field, as a level places them (layer 14).
    Box(world, "Top", {0, 11.5f}, {13, 1}, 14)->AddComponent<App::DestroyBox>();
    Box(world, "Bottom", {0, -11.5f}, {13, 1}, 14)->AddComponent<App::DestroyBox>();
    Box(world, "Left", {-7.5f, 0}, {1, 26}, 14)->AddComponent<App::DestroyBox>();
    Box(world, "Right", {7.5f, 0}, {1, 26}, 14)->AddComponent<App::DestroyBox>();
    // A shield strip (layer 12) that enemy bullets break on.
    Box(world, "Shield", {0, -7}, {10.8f, 0.4f}, 12);
    auto* driver = world.CreateObject("Driver")->AddComponent<Driver>();
    driver->perSide = bullets / 2;
    for (int i = 0; i < kEnemies; ++i) {
        const Vec3 at{-4.5f + float(i % 10), 2.5f + 0.6f * float(i / 10), 0};
        GameObject* enemy = Instantiate("Prefabs/Enemies/Drone", nullptr, at, 0);
        enemy->GetComponent<App::EnemiesBase>()->_health = 1e9f;  // lives through the run
        driver->enemies.push_back(enemy);
    }
}

// The measured frames, kept out of line so that an instruction count can be taken of them alone
// (valgrind --tool=callgrind --toggle-collect='*MeasuredFrames*'), whatever else the machine
// is doing.
[[gnu::noinline]] void MeasuredFrames(benchmark::State& state, World& world) {
    for (auto _ : state)
        world.Frame(kFrame);
}

struct Result {
    double ms = 0;
    double allocsPerFrame = 0;
    double contactsPerFrame = 0;
};
std::map<long, Result> gResults;

// The goal for 4,000 and 8,000 bullets; smaller counts in proportion to 4,000.
double GoalShare(long bullets) {
    if (bullets >= 8000) return 0.25;
    return 0.12 * double(bullets) / 4000.0;
}

void BM_StressFrame(benchmark::State& state) {
    const long bullets = state.range(0);
    gTally = {};
    Random::Seed(21);
    long recycledBefore = 0;
    std::uint64_t contactsBefore = 0;
    std::uint64_t contacts = 0;
    double ms = 0;
    std::int64_t allocations = 0;
    {
        World world;
        BuildBattle(world, bullets);
        for (int i = 0; i < kWarmUpFrames; ++i)
            world.Frame(kFrame);
        recycledBefore = gTally.recycled;
        contactsBefore = world.System<PhysicsSystem>().ContactsBegun();
        const std::int64_t allocationsBefore = Bench::AllocationCount();
        const auto start = std::chrono::steady_clock::now();
        MeasuredFrames(state, world);
        ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                 .count();
        allocations = Bench::AllocationCount() - allocationsBefore;
        contacts = world.System<PhysicsSystem>().ContactsBegun() - contactsBefore;
        state.counters["live"] = double(gTally.live[0] + gTally.live[1]);
    }
    const double frames = double(state.iterations());
    // Other work on the machine only ever slows a run: with repetitions the fastest one counts.
    Result& r = gResults[bullets];
    if (r.ms == 0 || ms / frames < r.ms) r.ms = ms / frames;
    r.allocsPerFrame = Bench::kCountsAllocations ? double(allocations) / frames : -1;
    state.counters["ms_per_frame"] = r.ms;
    state.counters["budget_share"] = r.ms / kBudgetMs;
    state.counters["ratio_to_goal"] = r.ms / kBudgetMs / GoalShare(bullets);
    state.counters["recycled_per_frame"] = double(gTally.recycled - recycledBefore) / frames;
    r.contactsPerFrame = double(contacts) / frames;
    state.counters["contacts_per_frame"] = r.contactsPerFrame;
    state.counters["allocs_per_frame"] = r.allocsPerFrame;
}
BENCHMARK(BM_StressFrame)
    ->ArgName("bullets")
    ->Arg(500)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(4000)
    ->Arg(8000)
    ->Iterations(kMeasuredFrames)
    ->Unit(benchmark::kMillisecond);

void PrintSummary() {
    std::printf("\n%8s %10s %8s %8s %8s %10s %12s %14s\n", "bullets", "ms/frame", "share", "goal",
                "ratio", "x/doubling", "allocs/frame", "contacts/frame");
    const Result* previous = nullptr;
    for (const auto& [bullets, r] : gResults) {
        const double share = r.ms / kBudgetMs;
        char growth[16] = "-";
        if (previous && previous->ms > 0)
            std::snprintf(growth, sizeof growth, "%.2f", r.ms / previous->ms);
        std::printf("%8ld %10.3f %7.1f%% %7.1f%% %8.2f %10s %12.1f %14.1f\n", bullets, r.ms,
                    100 * share, 100 * GoalShare(bullets), share / GoalShare(bullets), growth,
                    r.allocsPerFrame, r.contactsPerFrame);
        previous = &r;
    }
}

}  // namespace

int main(int argc, char** argv) {
    RegisterEngineComponents();
    App::RegisterGameComponents();
    Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
    ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    PrintSummary();
    return 0;
}
