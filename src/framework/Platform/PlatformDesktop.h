#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/Platform/IPlatformImpl.h"

namespace Halvorin::Internal {

// The desktop platform: no package version code, URLs opened with xdg-open. Every URL is a
// trace line (kind "platform", name "open_url", with "url"); a headless run opens nothing.
class PlatformDesktop final : public IPlatformImpl {
public:
    // Runs a program with the given argument vector (program first) and does not wait for it.
    using Launcher = std::function<void(const std::vector<std::string>& arguments)>;

    // The launcher is replaceable so that tests can see what would be opened.
    explicit PlatformDesktop(Launcher launcher = &PlatformDesktop::Launch);

    std::string GetVersionCode() override;  // "-1": the desktop has no package version code
    // Nothing to ask on the desktop: completes at once.
    Engine::Task<void> RequestTrackingAuthorization() override;
    void OpenUrl(const std::string& url) override;

    // Starts the program, found on PATH, with exactly these arguments and no shell between, so
    // no text in them can change what runs. Answers the child's process id, or -1 (with an error
    // logged) when it could not be started. Children started earlier that have ended are reaped.
    static int Spawn(const std::vector<std::string>& arguments);

private:
    static void Launch(const std::vector<std::string>& arguments);

    Launcher _launcher;
};

}  // namespace Halvorin::Internal
