#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/content/Resources.h"
#include "engine/core/Log.h"

// A resources root in a fresh temporary folder for the life of a test, with stderr logging
// silenced (tests capture what they expect); the previous root comes back afterwards.
class TempResources {
public:
    explicit TempResources(const std::string& prefix) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot make a temporary folder";
        _root = pattern;
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(_root.string());
        Engine::Log::SetStderrEnabled(false);
    }
    ~TempResources() {
        Engine::Log::SetStderrEnabled(true);
        Engine::Resources::SetRoot(_previousRoot);
        std::filesystem::remove_all(_root);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    void Write(const std::string& relative, const std::string& content) const {
        const auto path = _root / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    const std::filesystem::path& root() const { return _root; }

private:
    std::filesystem::path _root;
    std::string _previousRoot;
};
