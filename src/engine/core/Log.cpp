/*
 * Formats log lines and fans each one out to stderr, to the trace when one is open, and to a
 * replaceable sink. Info, Warning and Error all funnel into Write, which trims an oversized
 * message once so that the three outputs get the same text. The sink and the stderr switch are
 * process-wide state behind accessor functions. LogCapture swaps its own sink in and puts the
 * former one back when it goes out of scope.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

#include "engine/core/Trace.h"

namespace Engine {

namespace {
// A function-local static is built on first use, so logging works even from another file's static
// initialisation.
Log::Sink& SinkRef() {
    static Log::Sink sink;
    return sink;
}
bool& StderrEnabled() {
    static bool enabled = true;
    return enabled;
}
}  // namespace

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    // A backstop for messages that quote outside input whole: a line stays a line.
    constexpr std::size_t kMaxMessage = 4096;
    // Declared outside the branch because message is a view and points into this string after a
    // cut.
    std::string cut;
    if (message.size() > kMaxMessage) {
        // Bytes of the form 10xxxxxx continue a character. If a three-byte character starts at
        // 4095, byte 4096 is a continuation, end steps back to 4095 and the whole character is
        // dropped.
        std::size_t end = kMaxMessage;
        while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80)
            --end;  // not inside a UTF-8 character
        cut = std::string(message.substr(0, end)) + "... (" + std::to_string(message.size()) +
              " bytes)";
        message = cut;
    }
    if (StderrEnabled()) {
        // A view need not end in a null, so the length goes in as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    if (Trace::IsOpen()) {
        Trace::Write("log", LogLevelName(level), {{"message", std::string(message)}});
    }
    if (SinkRef()) SinkRef()(level, message);
}

Log::Sink Log::SetSink(Sink sink) {
    return std::exchange(SinkRef(), std::move(sink));
}

void Log::SetStderrEnabled(bool enabled) {
    StderrEnabled() = enabled;
}

LogCapture::LogCapture() {
    // The sink holds this, so captures that overlap must end in reverse order of creation; the
    // replaced sink receives nothing meanwhile.
    _previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        _lines.push_back({level, std::string(message)});
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (const auto& line : _lines)
        n += line.level == level ? 1 : 0;
    return n;
}

bool LogCapture::Contains(std::string_view fragment) const {
    for (const auto& line : _lines) {
        if (line.message.find(fragment) != std::string::npos) return true;
    }
    return false;
}

}  // namespace Engine
