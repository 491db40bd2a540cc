#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

// The running program as the game sees it: how it was started, a way to quit, and the hooks
// through which the headless runner hands developer commands in and takes the run's state out.
class Application {
public:
    // What the program runs on: this build always runs on a desktop; tests pretend otherwise
    // for code that adapts to phones and tablets.
    enum class Platform { Desktop, Android, IPhone };

    struct Settings {
        bool headless = false;
        bool autopilot = false;
        // Revive offers the autopilot takes before it lets a death end the run.
        int autopilotRevives = 0;
        std::string dataPath;
        Platform platform = Platform::Desktop;
    };

    static bool isHeadless();
    static Platform platform();
    static bool autopilot();               // --autopilot: a built-in player steers the ship
    static int autopilotRevives();         // --autopilot-revives N: revive offers it takes
    static const std::string& dataPath();  // the data folder (preferences, logs)
    static const char* version();

    // Asks the main loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    // Developer commands, as JSON text {"cmd": "...", "data": "..."}, go to the handler that the
    // command receiver installs; without one they are logged. Returns the previous handler.
    using CommandHandler = std::function<void(const std::string& text)>;
    static CommandHandler SetCommandHandler(CommandHandler handler);
    static void DeliverCommand(const std::string& text);

    // Work that must go on while the game loop is paused (the window unfocused): the main loop
    // runs these a few times a second then, and never during frames. Answers an id for Remove.
    using PausedPoll = std::function<void()>;
    static int AddPausedPoll(PausedPoll poll);
    static void RemovePausedPoll(int id);
    static void RunPausedPolls();

    // The "run" member of --dump-state, filled by the game ({} without a provider).
    using RunStateProvider = std::function<nlohmann::json()>;
    static RunStateProvider SetRunStateProvider(RunStateProvider provider);
    static nlohmann::json RunState();
    // Further members of --dump-state ("screens"), each filled by its provider; an empty
    // provider removes the member.
    static void SetStateMember(const std::string& member, RunStateProvider provider);
    static nlohmann::json StateMembers();  // {member: value, ...}

    // Back-end side (main, test fixtures): also clears a quit request.
    static void Configure(Settings settings);
};

}  // namespace Engine
