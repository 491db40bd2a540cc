/*
 * Wraps an ad so that one loading run at a time keeps trying until it succeeds. Initialize starts
 * the first run through Load, which stores it in _loadTask for later callers to join. The wait
 * between attempts comes from BackOffMilliseconds. After each wait the coroutines check _lifetime,
 * because the wrapper and the ad it owns may be gone by then.
 */
#include "framework/Ads/AutoLoadAd.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace Halvorin::Internal {

AutoLoadAd::AutoLoadAd(std::unique_ptr<IAd> ad) : _ad(std::move(ad)) {
    if (!_ad) throw std::invalid_argument("AutoLoadAd: no ad to wrap");
}

AutoLoadAd::~AutoLoadAd() = default;

std::int32_t AutoLoadAd::AddObserver(AdObserver observer) {
    return _ad->AddObserver(std::move(observer));
}

bool AutoLoadAd::RemoveObserver(std::int32_t id) {
    return _ad->RemoveObserver(id);
}

void AutoLoadAd::DispatchEvent(const Dispatcher& dispatcher) {
    _ad->DispatchEvent(dispatcher);
}

bool AutoLoadAd::IsLoaded() const {
    return _ad->IsLoaded();
}

void AutoLoadAd::Initialize() {
    _ad->Initialize();
    // The returned task is dropped on purpose: loading goes on in the background and Initialize
    // doesn't wait for it.
    Load();
}

void AutoLoadAd::Dispose() {
    _ad->Dispose();
}

int AutoLoadAd::BackOffMilliseconds(int failures) {
    // One failure gives 1000 * 2 = 2000 ms, and six or more give 1000 * 64 = 64000 ms. The clamp
    // also keeps the shift count from going negative or too large.
    return 1000 * (1 << std::clamp(failures, 0, 6));
}

Engine::Task<bool> AutoLoadAd::Load() {
    if (_loadTask.IsValid()) {
        const Engine::Task<void> running = _loadTask;
        co_await running;
        co_return true;
    }
    // Copied into the coroutine before waiting, since reading _lifetime through a destroyed
    // wrapper would be invalid.
    std::weak_ptr<int> alive = _lifetime;
    const Engine::Task<void> run = LoadingRun(_ad.get(), alive);
    _loadTask = run;
    std::exception_ptr error;
    try {
        co_await run;
    } catch (...) {
        error = std::current_exception();
    }
    // Cleared before the error is rethrown, so the next Load starts a new run instead of joining a
    // finished one.
    if (!alive.expired()) _loadTask = Engine::Task<void>();
    if (error) std::rethrow_exception(error);
    co_return true;
}

Engine::Task<void> AutoLoadAd::LoadingRun(IAd* ad, std::weak_ptr<int> alive) {
    int failures = 0;
    while (true) {
        const bool loaded = co_await ad->Load();
        // The lifetime is checked before looping because the wrapper owns ad. _lifetime is its
        // last member, so it expires before _ad is destroyed.
        if (loaded || alive.expired()) co_return;
        ++failures;
        co_await Engine::DelayMs(BackOffMilliseconds(failures));
        if (alive.expired()) co_return;
    }
}

}  // namespace Halvorin::Internal
