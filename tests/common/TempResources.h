#pragma once

#include <string>

#include "common/TempFolder.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"

// A resources root in a fresh temporary folder for the life of a test, with stderr logging
// silenced (tests capture what they expect); the previous root comes back afterwards.
class TempResources {
public:
    explicit TempResources(const std::string& prefix) : _folder(prefix) {
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(_folder.string());
        Engine::Log::SetStderrEnabled(false);
    }
    ~TempResources() {
        Engine::Log::SetStderrEnabled(true);
        Engine::Resources::SetRoot(_previousRoot);
    }
    TempResources(const TempResources&) = delete;
    TempResources& operator=(const TempResources&) = delete;

    void Write(const std::string& relative, const std::string& content) const {
        _folder.Write(relative, content);
    }
    const std::filesystem::path& root() const { return _folder.path(); }

private:
    TempFolder _folder;
    std::string _previousRoot;
};
