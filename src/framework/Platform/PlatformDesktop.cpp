#include "framework/Platform/PlatformDesktop.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"

extern char** environ;

namespace Halvorin::Internal {

namespace {

// Launched programs are not waited for (the opener may run as long as the browser does), so they
// are collected here and reaped, without blocking, whenever another one starts.
std::vector<pid_t>& Children() {
    static std::vector<pid_t> children;
    return children;
}

void ReapEndedChildren() {
    auto& children = Children();
    children.erase(std::remove_if(children.begin(), children.end(),
                                  [](pid_t pid) {
                                      int status = 0;
                                      // Ended, or already reaped by someone else.
                                      return waitpid(pid, &status, WNOHANG) != 0;
                                  }),
                   children.end());
}

}  // namespace

PlatformDesktop::PlatformDesktop(Launcher launcher) : _launcher(std::move(launcher)) {}

std::string PlatformDesktop::GetVersionCode() {
    return "-1";
}

Engine::Task<void> PlatformDesktop::RequestTrackingAuthorization() {
    return Engine::CompletedTask();
}

void PlatformDesktop::OpenUrl(const std::string& url) {
    Engine::Trace::Write("platform", "open_url", {{"url", url}});
    // Tests and tools run headless: no browser or mail window for them.
    if (Engine::Application::isHeadless()) return;
    _launcher({"xdg-open", url});
}

int PlatformDesktop::Spawn(const std::vector<std::string>& arguments) {
    ReapEndedChildren();
    if (arguments.empty()) {
        Engine::Log::Error("Cannot start a program: no program named");
        return -1;
    }
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = 0;
    const int error = posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        Engine::Log::Error("Cannot start " + arguments[0] + ": " + std::strerror(error));
        return -1;
    }
    Children().push_back(pid);
    return static_cast<int>(pid);
}

void PlatformDesktop::Launch(const std::vector<std::string>& arguments) {
    Spawn(arguments);
}

}  // namespace Halvorin::Internal
