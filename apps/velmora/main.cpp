#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "Options.h"
#include "Runner.h"

namespace {

// The window program beside this one, with the same arguments; answers only when it cannot
// be started.
[[maybe_unused]] int RunWindowProgram(char** argv) {
    std::error_code ec;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::string program = (self.parent_path() / "velmora-window").string();
    argv[0] = const_cast<char*>(program.c_str());
    execv(program.c_str(), argv);
    std::fprintf(stderr, "velmora: cannot start the window program %s: %s\n", program.c_str(),
                 std::strerror(errno));
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseOptions(argc - 1, argv + 1, options, error)) {
        std::fprintf(stderr, "velmora: %s\n", error.c_str());
        return 2;
    }
    if (options.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }
    if (options.version) {
        std::puts("velmora " VELMORA_VERSION);
        return 0;
    }
#ifndef VELMORA_WINDOW_PROGRAM
    // This program has no window of its own (and so starts without loading SDL).
    if (!options.headless && !options.checkContent) return RunWindowProgram(argv);
#endif
    return Run(options);
}
