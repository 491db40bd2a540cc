/*
 * Races a bridge's answer against a time limit, while a separate coroutine passes the answer on.
 */
#include "framework/Services/InitializeWithTimeOut.h"

#include <climits>
#include <cmath>
#include <utility>

namespace Halvorin::Internal {

namespace {

// Both parameters are taken by value, so they live in this coroutine's own frame and stay valid
// after the caller has returned at the time limit.
Engine::Task<void> Deliver(Engine::Task<bool> answer, std::function<void(bool)> onAnswer) {
    const bool ready = co_await answer;
    onAnswer(ready);
}

}  // namespace

int TimeOutMilliseconds(float timeOut) {
    const double ms = static_cast<double>(timeOut) * 1000.0;
    if (std::isnan(ms) || ms <= 0) return 0;
    // Converting a double beyond the int range is undefined, so long limits are capped first; 1.5
    // seconds passes through as 1500.
    if (ms >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(ms);
}

Engine::Task<void> InitializeWithTimeOut(Engine::Task<bool> bridgeAnswer, float timeOut,
                                         std::function<void(bool)> onAnswer) {
    Engine::Task<void> delivered = Deliver(std::move(bridgeAnswer), std::move(onAnswer));
    Engine::Task<void> limit = Engine::DelayMs(TimeOutMilliseconds(timeOut));
    co_await Engine::WhenAny(delivered, limit);
}

}  // namespace Halvorin::Internal
