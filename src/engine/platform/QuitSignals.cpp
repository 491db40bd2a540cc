/*
 * Turns three quit signals into a number the main loop can poll: the handler stores it in one flag
 * and does nothing else in signal context.
 */
#include "engine/platform/QuitSignals.h"

#include <csignal>

namespace Engine {

namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};
volatile std::sig_atomic_t gReceived = 0;
struct sigaction gPrevious[3];
bool gInstalled = false;

void OnSignal(int signal) {
    gReceived = signal;
}

}  // namespace

void QuitSignals::Install() {
    // A second pass would save OnSignal itself in gPrevious, and Uninstall could then no longer
    // bring back the handlers found first.
    if (gInstalled) return;
    // Cleared before the handlers go in, so a signal arriving meanwhile is kept.
    gReceived = 0;
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &action, &gPrevious[i]);
    gInstalled = true;
}

void QuitSignals::Uninstall() {
    if (!gInstalled) return;
    for (int i = 0; i < 3; ++i)
        sigaction(kSignals[i], &gPrevious[i], nullptr);
    gInstalled = false;
}

int QuitSignals::Received() {
    return gReceived;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGINT:
            return "SIGINT";
        case SIGTERM:
            return "SIGTERM";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a signal";
    }
}

}  // namespace Engine
