#include "FrameTimes.h"

#include <cstdio>

namespace {
// Taken while the program's statics are set up, before main: as near the start as code gets.
const std::chrono::steady_clock::time_point kStart = std::chrono::steady_clock::now();
}  // namespace

std::chrono::steady_clock::time_point FrameTimes::ProgramStart() {
    return kStart;
}

double FrameTimes::Ms(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double, std::milli>(t - kStart).count();
}

bool FrameTimes::Open(const std::string& path) {
    _out.open(path, std::ios::trunc);
    if (!_out) return false;
    char line[64];
    std::snprintf(line, sizeof line, "{\"clock\": %.6f}\n",
                  std::chrono::duration<double>(kStart.time_since_epoch()).count());
    _out << line;
    return static_cast<bool>(_out);
}

void FrameTimes::Step(const char* name) {
    if (!_out.is_open()) return;
    char line[128];
    std::snprintf(line, sizeof line, "{\"step\": \"%s\", \"at\": %.3f}\n", name,
                  Ms(std::chrono::steady_clock::now()));
    _out << line;
}

void FrameTimes::Frame(long frame, std::chrono::steady_clock::time_point start, double prepareMs,
                       int rasterised) {
    if (!_out.is_open()) return;
    const auto now = std::chrono::steady_clock::now();
    char line[160];
    std::snprintf(line, sizeof line,
                  "{\"frame\": %ld, \"at\": %.3f, \"work\": %.3f, \"prepare\": %.3f, "
                  "\"rasterised\": %d}\n",
                  frame, Ms(start), Ms(now) - Ms(start), prepareMs, rasterised);
    _out << line;
    // Flushed as it goes: a run stopped from outside still leaves its first frames.
    _out.flush();
}
