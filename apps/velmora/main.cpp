#include <cstdio>
#include <string>

#include "Options.h"
#include "Runner.h"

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
    return Run(options);
}
