#pragma once

namespace Engine {

// SIGINT, SIGTERM and SIGHUP (a terminal closed, a session ended, a service stopped) ask the game
// to quit, so that it saves as it does when the window closes; the default action would end it
// on the spot. The handler only notes the signal; the main loop asks Received() each frame and
// while paused.
class QuitSignals {
public:
    // Replaces the handlers of the three signals (SDL's too, in window mode: install after the
    // window opens). Uninstall puts the previous ones back.
    static void Install();
    static void Uninstall();
    // The signal received since Install, or 0.
    static int Received();
    static const char* Name(int signal);  // "SIGTERM"...
};

}  // namespace Engine
