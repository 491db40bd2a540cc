#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What the command line asked for.
struct Options {
    bool help = false;
    bool version = false;
    bool headless = false;
    bool autopilot = false;
    int autopilotRevives = 0;
    bool devCommands = false;
    bool checkContent = false;
    std::string dataDir;    // empty: the user's data folder
    std::string resources;  // empty: the source tree's resources folder
    std::string scene;      // empty: the player's first scene (after the boot scene)
    std::string input;
    std::string commands;
    std::string trace;
    std::string dumpState;
    std::string record;  // window mode: write a recording of the run
    std::string replay;  // run a recording headless
    std::optional<uint32_t> seed;
    std::optional<int> fps;                 // default 60
    std::optional<double> seconds;          // headless default: 10
    std::optional<int64_t> now;             // the wall clock at start; default the system's
    std::optional<double> screenshotAfter;  // window mode: seconds before the shot
    std::string screenshotPath;
    std::string screenshotsDir;  // window mode: a PNG of every scene and screen shown
    std::string renderer;        // window mode: "" chooses by the machine (VELMORA_RENDERER)
    std::string frameTimes;      // JSON lines of the start-up steps and the frame times
};

// Parses the arguments after the program name. On a problem answers false with `error` set to
// one line naming the flag and what was wrong.
bool ParseOptions(int argc, const char* const* argv, Options& out, std::string& error);

std::string UsageText();

// $XDG_DATA_HOME/velmora, else ~/.local/share/velmora, else ./velmora-data.
std::string DefaultDataDir();
