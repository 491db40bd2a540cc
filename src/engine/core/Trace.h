#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace Engine {

// The headless trace: one JSON line per thing that happened, with "frame", "t" (scaled game
// seconds), "rt" (unscaled seconds), "kind" and "name", plus any extra members.
class Trace {
public:
    // Opens (truncates) the trace file; false when it cannot be written.
    static bool Open(const std::string& path);
    // False when any line could not be written (a full disk): the trace is not complete.
    static bool Close();
    // Why writing failed, or "" while every line was written.
    static const std::string& Failure();
    static bool IsOpen();

    // The clock the lines are stamped with; the frame loop sets it every frame.
    static void SetClock(long frame, double scaledTime, double unscaledTime);

    static void Write(std::string_view kind, std::string_view name,
                      const nlohmann::json& extra = nullptr);

    // Tests observe trace lines without a file.
    using Observer = std::function<void(const nlohmann::json&)>;
    static Observer SetObserver(Observer observer);
};

}  // namespace Engine
