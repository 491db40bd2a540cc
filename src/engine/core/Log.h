#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);  // "info", "warning", "error"

// The engine console. Every line goes to stderr (unless silenced), to the headless trace as kind
// "log", and to an optional sink that tests install to see what was logged.
class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns the previous sink so that scoped captures can restore it.
    static Sink SetSink(Sink sink);
    static void SetStderrEnabled(bool enabled);
};

// Collects log lines for the duration of a scope (tests).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string message;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    int Count(LogLevel level) const;
    bool Contains(std::string_view fragment) const;
    void Clear() { _lines.clear(); }

private:
    std::vector<Line> _lines;
    Log::Sink _previous;
};

}  // namespace Engine
