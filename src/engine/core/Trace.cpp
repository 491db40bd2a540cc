#include "engine/core/Trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
    std::string failure;  // the first write that failed, e.g. "No space left on device"
    long frame = 0;
    double t = 0;
    double rt = 0;
    Trace::Observer observer;
};
TraceState& State() {
    static TraceState state;
    return state;
}
}  // namespace

bool Trace::Open(const std::string& path) {
    Close();
    State().failure.clear();
    State().file = std::fopen(path.c_str(), "w");
    return State().file != nullptr;
}

bool Trace::Close() {
    auto& s = State();
    if (s.file) {
        if (std::fclose(s.file) != 0 && s.failure.empty()) s.failure = std::strerror(errno);
        s.file = nullptr;
    }
    return s.failure.empty();
}

const std::string& Trace::Failure() {
    return State().failure;
}

bool Trace::IsOpen() {
    return State().file != nullptr || State().observer != nullptr;
}

void Trace::SetClock(long frame, double scaledTime, double unscaledTime) {
    State().frame = frame;
    State().t = scaledTime;
    State().rt = unscaledTime;
}

void Trace::Write(std::string_view kind, std::string_view name, const nlohmann::json& extra) {
    auto& s = State();
    if (!s.file && !s.observer) return;
    nlohmann::json line = {
        {"frame", s.frame}, {"t", s.t}, {"rt", s.rt}, {"kind", kind}, {"name", name}};
    if (extra.is_object()) {
        for (auto it = extra.begin(); it != extra.end(); ++it)
            line[it.key()] = it.value();
    }
    if (s.file && s.failure.empty()) {
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        // A full disk must not pass for a complete trace; after the first failure nothing more
        // is written (a later line would leave a gap nobody could see).
        if (std::fputs(text.c_str(), s.file) < 0 || std::fputc('\n', s.file) == EOF ||
            std::fflush(s.file) != 0) {
            s.failure = std::strerror(errno);
        }
    }
    if (s.observer) s.observer(line);
}

Trace::Observer Trace::SetObserver(Observer observer) {
    return std::exchange(State().observer, std::move(observer));
}

}  // namespace Engine
