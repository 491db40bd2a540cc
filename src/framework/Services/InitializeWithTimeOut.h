#pragma once

#include <functional>

#include "engine/core/Async.h"

namespace Halvorin::Internal {

// The time-limited start shared by the managers over bridges: completes when the bridge has
// answered or after timeOut seconds (real time), whichever comes first. onAnswer receives the
// bridge's answer whenever it comes, after the time limit too; it is never called when the bridge
// never answers. A bridge that fails ends that flow with its error, which nobody awaits, so it
// reaches the unobserved-error handler.
Engine::Task<void> InitializeWithTimeOut(Engine::Task<bool> bridgeAnswer, float timeOut,
                                         std::function<void(bool)> onAnswer);

// Seconds to whole milliseconds, as the delay takes them; NaN and negatives give 0.
int TimeOutMilliseconds(float timeOut);

}  // namespace Halvorin::Internal
