#include "FuzzTarget.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/core/Log.h"
#include "game/core/GameComponents.h"

namespace Fuzz {

namespace fs = std::filesystem;

std::vector<Target>& Targets() {
    static std::vector<Target> targets;
    return targets;
}

const Target* FindTarget(std::string_view name) {
    for (const Target& t : Targets()) {
        if (name == t.name) return &t;
    }
    return nullptr;
}

void Prepare() {
    static const bool done = [] {
        Engine::Log::SetStderrEnabled(false);  // every bad input is logged; millions of them
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        Engine::Resources::SetRoot(VELMORA_SOURCE_RESOURCES);
        return true;
    }();
    (void)done;
}

const std::string& ScratchFolder() {
    // Never destroyed: the targets' statics made after it (a store in the folder) are destroyed
    // before the folder is removed at exit, and the removal still needs its name.
    static const std::string& folder = *new std::string([] {
        // In memory when the system has a tmpfs: the targets write a file per input, and on a
        // disk truncating and renaming files push them to the device, which costs more than the
        // reading the targets are for.
        std::error_code ec;
        const fs::path base =
            fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path path = base / ("velmora-fuzz-" + std::to_string(getpid()));
        fs::create_directories(path);
        return path.string();
    }());
    static const bool removedAtExit = [] {
        return std::atexit([] {
                   std::error_code ec;
                   fs::remove_all(ScratchFolder(), ec);
               }) == 0;
    }();
    (void)removedAtExit;
    return folder;
}

std::string WriteScratch(const std::string& name, std::string_view input) {
    const std::string path = (fs::path(ScratchFolder()) / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    return path;
}

ContentFile::ContentFile(const std::string& relative, std::string_view input)
    : _resource(fs::path(relative).replace_extension().generic_string()) {
    static const fs::path root = [] {
        const fs::path overlay = fs::path(ScratchFolder()) / "resources";
        const fs::path shipped = VELMORA_SOURCE_RESOURCES;
        for (const auto& top : fs::directory_iterator(shipped)) {
            if (!top.is_directory()) {
                fs::create_symlink(top.path(), overlay / top.path().filename());
                continue;
            }
            fs::create_directories(overlay / top.path().filename());
            for (const auto& entry : fs::directory_iterator(top.path()))
                fs::create_symlink(entry.path(),
                                   overlay / top.path().filename() / entry.path().filename());
        }
        return overlay;
    }();
    const fs::path file = root / relative;
    fs::remove(file);  // never through a link into the shipped content
    std::ofstream(file, std::ios::binary)
        .write(input.data(), static_cast<std::streamsize>(input.size()));
    if (Engine::Resources::Root() != root.string()) Engine::Resources::SetRoot(root.string());
}

ContentFile::~ContentFile() {
    Engine::Resources::Forget(_resource);
    Engine::Resources::ForgetMisses();
}

}  // namespace Fuzz
