// Cost of the async loop per frame, and heap allocations per iteration (allocs_per_iter): an idle
// Pump must allocate nothing; an awaited completion costs its coroutine frame and source state.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <new>

#include "engine/core/Async.h"

namespace {
std::size_t allocations = 0;
}

// The replacement pair below is matched, but GCC inlines it at delete sites and sees free() on a
// pointer from operator new.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

using Engine::AsyncLoop;

void ReportAllocations(benchmark::State& state, std::size_t before) {
    state.counters["allocs_per_iter"] = benchmark::Counter(
        static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
}

void BM_PumpIdle(benchmark::State& state) {
    AsyncLoop::Reset();
    auto& loop = AsyncLoop::Current();
    double now = 0;
    const std::size_t before = allocations;
    for (auto _ : state) {
        now += 1.0 / 60;
        benchmark::DoNotOptimize(loop.Pump(now, now));
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_PumpIdle);

// Pump with timers pending but not due: the steady state of a game waiting on delays.
void BM_PumpWithPendingTimers(benchmark::State& state) {
    AsyncLoop::Reset();
    auto& loop = AsyncLoop::Current();
    for (int i = 0; i < 32; ++i)
        Engine::Delay(1e9);
    double now = 0;
    const std::size_t before = allocations;
    for (auto _ : state) {
        now += 1.0 / 60;
        benchmark::DoNotOptimize(loop.Pump(now, now));
    }
    ReportAllocations(state, before);
    AsyncLoop::Reset();
}
BENCHMARK(BM_PumpWithPendingTimers);

Engine::Task<int> AwaitOnce(Engine::Task<int> source) {
    co_return co_await source + 1;
}

void BM_AwaitCompletionSource(benchmark::State& state) {
    AsyncLoop::Reset();
    auto& loop = AsyncLoop::Current();
    const std::size_t before = allocations;
    for (auto _ : state) {
        Engine::CompletionSource<int> source;
        Engine::Task<int> task = AwaitOnce(source.Task());
        source.SetResult(1);
        loop.Pump(0, 0);
        benchmark::DoNotOptimize(task.Result());
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_AwaitCompletionSource);

}  // namespace

BENCHMARK_MAIN();
