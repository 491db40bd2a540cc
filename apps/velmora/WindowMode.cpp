#include "WindowMode.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace {

// Asks the environment first: probing for a display makes SDL print its own complaints. With
// no display SDL falls back to its invisible drivers; only a driver asked for by name (tests use
// "dummy") may be one of those.
bool HaveDisplay(std::string& error) {
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const bool named = asked && *asked;
    if (!named && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "no display";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                   SDL_strcmp(driver, "evdev") == 0);
    if (invisible && !named) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "no display";
        return false;
    }
    // Left open: the window takes it over (opening the video system costs tens of milliseconds).
    return true;
}

}  // namespace

std::unique_ptr<Engine::Window> OpenGameWindow(const Options& o, const std::string& dataDir,
                                               std::string& error) {
    if (!HaveDisplay(error)) return nullptr;
    Engine::WindowSettings settings;
    settings.dataDir = dataDir;
    settings.statePath = dataDir + "/window.json";
    if (o.fps) settings.maxFps = *o.fps;
    const char* renderer = SDL_getenv("VELMORA_RENDERER");
    settings.renderer = !o.renderer.empty() ? o.renderer : (renderer ? renderer : "");
    // The window's own complaint becomes the program's one line.
    Engine::LogCapture log;
    Engine::Log::SetStderrEnabled(false);
    auto window = Engine::Window::Open(settings);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);  // the probe's hold; a window that opened has its own
    Engine::Log::SetStderrEnabled(true);
    if (!window) {
        error = "cannot open a window";
        for (const auto& line : log.Lines()) {
            if (line.level == Engine::LogLevel::Error) error = line.message;
        }
        return nullptr;
    }
    if (o.screenshotAfter) window->ScreenshotAfter(float(*o.screenshotAfter), o.screenshotPath);
    return window;
}
