#pragma once

#include <chrono>
#include <fstream>
#include <string>

// --frame-times: JSON lines of when the start-up's steps ended and how long each frame took,
// in milliseconds since the program started (the first line also gives that start on the
// steady clock, in seconds, so that a benchmark can add the loading before main):
//   {"clock": 12345.678901}
//   {"step": "window", "at": 31.2}
//   {"frame": 1, "at": 40.1, "work": 12.5, "prepare": 9.8, "rasterised": 4}
// "work" runs from the frame's start to its present; "prepare" is the part of it spent
// preparing a new scene's sprites before drawing it, "rasterised" the sprites rasterised in
// it (prepared ones included).
// A closed writer (no path) does nothing.
class FrameTimes {
public:
    FrameTimes() = default;
    // False when the file cannot be written.
    bool Open(const std::string& path);
    void Step(const char* name);
    // A frame's work began at `start` and ended now, after its present.
    void Frame(long frame, std::chrono::steady_clock::time_point start, double prepareMs,
               int rasterised);
    bool ok() const { return !_out.is_open() || static_cast<bool>(_out); }

    static std::chrono::steady_clock::time_point ProgramStart();

private:
    static double Ms(std::chrono::steady_clock::time_point t);
    std::ofstream _out;
};
