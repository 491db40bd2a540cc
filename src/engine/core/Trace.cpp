#include "engine/core/Trace.h"

#include <cstdio>
#include <memory>
#include <utility>

namespace Engine {

namespace {
struct TraceState {
    std::FILE* file = nullptr;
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
    State().file = std::fopen(path.c_str(), "w");
    return State().file != nullptr;
}

void Trace::Close() {
    if (State().file) {
        std::fclose(State().file);
        State().file = nullptr;
    }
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
    if (s.file) {
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        std::fputs(text.c_str(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    if (s.observer) s.observer(line);
}

Trace::Observer Trace::SetObserver(Observer observer) {
    return std::exchange(State().observer, std::move(observer));
}

}  // namespace Engine
