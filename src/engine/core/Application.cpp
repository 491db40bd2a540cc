/*
 * Keeps the program's start settings, quit flag and hooks in one function-local state that the
 * static Application methods read and change. Outside code installs handlers and providers, and
 * the run methods here call them later. Exceptions derived from std::exception that a hook throws
 * are logged at the call, so one failing hook does not stop the caller or the hooks after it.
 */
#include "engine/core/Application.h"

#include <map>
#include <utility>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/platform/RunRecording.h"

namespace Engine {

namespace {
struct AppState {
    Application::Settings settings;
    bool quit = false;
    Application::CommandHandler commands;
    Application::RunStateProvider runState;
    std::vector<std::pair<int, Application::PausedPoll>> pausedPolls;
    int nextPollId = 0;
    std::map<std::string, Application::RunStateProvider> members;
};
// Built on first use, so a static initialiser in another source file can register a hook before
// main() starts.
AppState& S() {
    static AppState state;
    return state;
}
}  // namespace

bool Application::isHeadless() {
    return S().settings.headless;
}
Application::Platform Application::platform() {
    return S().settings.platform;
}
bool Application::autopilot() {
    return S().settings.autopilot;
}
int Application::autopilotRevives() {
    return S().settings.autopilotRevives;
}
const std::string& Application::dataPath() {
    return S().settings.dataPath;
}
const char* Application::version() {
    return VELMORA_VERSION;
}

void Application::Quit() {
    S().quit = true;
}
bool Application::IsQuitRequested() {
    return S().quit;
}

// Hands back the replaced handler, so a caller can install its own for a while and then restore
// the previous one.
Application::CommandHandler Application::SetCommandHandler(CommandHandler handler) {
    return std::exchange(S().commands, std::move(handler));
}

void Application::DeliverCommand(const std::string& text) {
    // Noted before the handler check, so a recording also holds commands that arrive while no
    // receiver is installed.
    if (RunRecording::IsRecording()) RunRecording::Note("cmd", text);
    if (!S().commands) {
        Log::Info("Developer command (no receiver yet): " + QuoteText(text));
        return;
    }
    try {
        S().commands(text);
    } catch (const std::exception& e) {
        Log::Error("Developer command " + QuoteText(text) + " failed: " + e.what());
    }
}

int Application::AddPausedPoll(PausedPoll poll) {
    // Ids start at 1, and removing a poll does not free its id for reuse. An unknown id passed to
    // RemovePausedPoll changes nothing.
    const int id = ++S().nextPollId;
    S().pausedPolls.emplace_back(id, std::move(poll));
    return id;
}

void Application::RemovePausedPoll(int id) {
    auto& polls = S().pausedPolls;
    std::erase_if(polls, [id](const auto& entry) { return entry.first == id; });
}

void Application::RunPausedPolls() {
    // A copy: a poll may add or remove polls (a command that closes the socket).
    const auto polls = S().pausedPolls;
    // Because the loop walks the copy, a poll removed by an earlier one still runs this once, and
    // a poll added now first runs on the next call.
    for (const auto& [id, poll] : polls) {
        try {
            poll();
        } catch (const std::exception& e) {
            Log::Error(std::string("Paused work failed: ") + e.what());
        }
    }
}

Application::RunStateProvider Application::SetRunStateProvider(RunStateProvider provider) {
    return std::exchange(S().runState, std::move(provider));
}

nlohmann::json Application::RunState() {
    if (!S().runState) return nlohmann::json::object();
    try {
        return S().runState();
    } catch (const std::exception& e) {
        Log::Error(std::string("Run state could not be read: ") + e.what());
        return nlohmann::json::object();
    }
}

void Application::SetStateMember(const std::string& member, RunStateProvider provider) {
    if (provider) {
        S().members[member] = std::move(provider);
    } else {
        S().members.erase(member);
    }
}

nlohmann::json Application::StateMembers() {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& [member, provider] : S().members) {
        try {
            // The provider runs before the key is created, so one that throws leaves its member
            // out of the result rather than present as null.
            out[member] = provider();
        } catch (const std::exception& e) {
            Log::Error("State member \"" + member + "\" could not be read: " + e.what());
        }
    }
    return out;
}

void Application::Configure(Settings settings) {
    S().settings = std::move(settings);
    // Only the settings and the quit flag are replaced; handlers, polls and providers installed
    // earlier stay in place.
    S().quit = false;
}

}  // namespace Engine
