#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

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

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "velmora-XXXXXX").string();
        if (mkdtemp(pattern.data())) _path = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!_path.empty()) std::filesystem::remove_all(_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return _path; }

private:
    std::string _path;
};

}  // namespace GameTest
