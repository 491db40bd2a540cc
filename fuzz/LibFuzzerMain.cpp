// libFuzzer's entry points: the target is named by VELMORA_FUZZ_TARGET (tools/fuzz sets it).
#include <cstdio>
#include <cstdlib>

#include "FuzzTarget.h"

namespace {
const Fuzz::Target* g_target = nullptr;
}

// libFuzzer calls this once before the first input, so an unset or unknown name ends the process
// here with status 2 and LLVMFuzzerTestOneInput can use g_target without a null check.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* name = std::getenv("VELMORA_FUZZ_TARGET");
    g_target = name ? Fuzz::FindTarget(name) : nullptr;
    if (!g_target) {
        std::fprintf(stderr, "velmora_fuzz: set VELMORA_FUZZ_TARGET to one of:");
        for (const Fuzz::Target& t : Fuzz::Targets())
            std::fprintf(stderr, " %s", t.name);
        std::fprintf(stderr, "\n");
        std::exit(2);
    }
    Fuzz::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The view covers exactly size bytes and has no terminating zero.
    g_target->run(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
