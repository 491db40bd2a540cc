#pragma once

#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/content/ResourceFiles.h"
#include "engine/content/Resources.h"
#include "engine/core/World.h"

namespace GameTest {

constexpr float kFrame = 1.0f / 60.0f;

inline void RunFrames(Engine::World& world, int n, float dt = kFrame) {
    for (int i = 0; i < n; ++i)
        world.Frame(dt);
}

// Runs frames until `done` holds or `maxSeconds` of unscaled time have passed; true if it held.
template <class Pred>
bool RunUntil(Engine::World& world, Pred done, double maxSeconds, float dt = kFrame) {
    const double end = world.time().unscaledTime + maxSeconds;
    while (!done()) {
        if (world.time().unscaledTime >= end) return false;
        world.Frame(dt);
    }
    return true;
}

// Content (text, templates, scenes, sounds) from the source tree's resources folder.
inline void UseSourceResources() {
    Engine::Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
    Engine::ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
}

// Shared journal for call-order checks.
struct Journal {
    std::vector<std::string> lines;
    void Add(std::string line) { lines.push_back(std::move(line)); }
};

}  // namespace GameTest
