#pragma once

#include <string>
#include <vector>

#include "engine/core/Async.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"

// Helpers shared by the tests of the ads manager and of the ad network: a world run in frames of
// 50 ms of real time, and the analytics calls that report shows.
namespace AdsWorldClock {

inline void Frame(Engine::World& world) {
    Engine::Input::BeginFrame();
    world.Frame(0.05f);
}

// Until `seconds` of real time have passed since the world started.
inline void RunTo(Engine::World& world, double seconds) {
    while (world.time().unscaledTime < seconds - 1e-9)
        Frame(world);
}

// Until the task is done, for at most `limit` seconds; whether it is.
template <class T>
bool RunUntilDone(Engine::World& world, const Engine::Task<T>& task, double limit) {
    const double end = world.time().unscaledTime + limit;
    while (!task.IsDone() && world.time().unscaledTime < end)
        Frame(world);
    return task.IsDone();
}

// The "track_ad" and completion events among recorded analytics calls, in order.
inline std::vector<std::string> ShowReports(const std::vector<std::string>& calls) {
    std::vector<std::string> reports;
    for (const std::string& call : calls) {
        if (call.starts_with("event track_ad") || call.starts_with("event conv_")) {
            reports.push_back(call);
        }
    }
    return reports;
}

}  // namespace AdsWorldClock
