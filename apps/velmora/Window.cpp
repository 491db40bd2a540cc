/*
 * Opens an SDL window with a renderer, turns SDL events into engine input and world notifications,
 * and paints a plain backdrop. Open does the setup in stages and hands back a Window only when all
 * the required ones succeed; the destructor undoes whatever stages were reached. Drawing and
 * pointer positions share one fixed view size, which Open also reports to Engine::Screen, so
 * resizing the window changes only SDL's scaling.
 */
#include "Window.h"

#include <SDL.h>

#include "engine/Display.h"
#include "engine/Input.h"
#include "engine/World.h"

namespace {
constexpr int kViewWidth = 1080;
constexpr int kViewHeight = 1920;

// Window events arrive in the view's pixels (the renderer's logical size maps them), y down.
Engine::Vec2 ToScreen(int x, int y) {
    // Flips y so that it grows upward: y = 0 at the top becomes 1920, and y = 1920 becomes 0.
    return {static_cast<float>(x), static_cast<float>(kViewHeight - y)};
}
}  // namespace

std::unique_ptr<Window> Window::Open(std::string& error) {
    // Ask the environment first: probing for a display makes SDL print its own complaints.
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as not named, so the display check below still
    // applies.
    const bool named = asked && *asked;
    if (!named && !SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) {
        error = "no display";
        return nullptr;
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display (") + SDL_GetError() + ")";
        return nullptr;
    }
    // With no display SDL falls back to its invisible drivers; only a driver asked for by name
    // (tests use "dummy") may be one of those.
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool invisible =
        driver && (SDL_strcmp(driver, "offscreen") == 0 || SDL_strcmp(driver, "dummy") == 0 ||
                   SDL_strcmp(driver, "evdev") == 0);
    // A display variable can be set and SDL still end up on an invisible driver. No Window exists
    // yet to clean up, so SDL is shut down by hand here.
    if (invisible && !named) {
        SDL_Quit();
        error = "no display";
        return nullptr;
    }
    // From here on an early return destroys `w`, whose destructor releases what was made and quits
    // SDL. The error text is therefore built before returning.
    std::unique_ptr<Window> w(new Window());
    // Half the view in each direction, so the window starts at the view's 9:16 shape and needs no
    // bars until it is resized.
    w->_window = SDL_CreateWindow("Velmora", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540,
                                  960, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return nullptr;
    }
    w->_renderer =
        SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    // The software fallback does not ask for vsync, so the flag is read back from the renderer
    // actually obtained.
    if (!w->_renderer) w->_renderer = SDL_CreateRenderer(w->_window, -1, SDL_RENDERER_SOFTWARE);
    if (!w->_renderer) {
        error = std::string("cannot draw in the window (") + SDL_GetError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(w->_renderer, &info) == 0) {
        w->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    // The game draws in a fixed portrait view that SDL scales into the window, letterboxed.
    SDL_RenderSetLogicalSize(w->_renderer, kViewWidth, kViewHeight);
    float dpi = 96;
    // A failed query falls back to 96 again, whatever it left in `dpi`.
    if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) != 0) dpi = 96;
    Engine::Screen::Set(kViewWidth, kViewHeight, dpi);
    return w;
}

Window::~Window() {
    // Either pointer may be null after a failed Open. The renderer goes first because it belongs
    // to the window, and SDL_Quit comes last because it shuts down every subsystem.
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_Quit();
}

bool Window::PumpEvents(Engine::World& world) {
    SDL_Event e;
    bool open = true;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                // Only noted here: the rest of the queue is still handled before false is
                // returned.
                open = false;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.sym == SDLK_AC_BACK) {
                    // A held key repeats its down event, so true can be passed several times
                    // before the false.
                    Engine::Input::SetBackKey(e.type == SDL_KEYDOWN);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Engine::Input::PointerDown(ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT) {
                    Engine::Input::PointerUp(ToScreen(e.button.x, e.button.y));
                }
                break;
            case SDL_MOUSEMOTION:
                Engine::Input::PointerMove(ToScreen(e.motion.x, e.motion.y));
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        world.SendApplicationFocus(true);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        world.SendApplicationFocus(false);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        world.SendApplicationPause(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        world.SendApplicationPause(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    return open;
}

void Window::Present() {
    // Bars outside the view stay black; the view itself is cleared to the backdrop colour.
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 255);
    // Clearing ignores the logical view and covers the whole window, while the rectangle below is
    // scaled into the view. That difference is what leaves the bars black.
    SDL_RenderClear(_renderer);
    SDL_SetRenderDrawColor(_renderer, 8, 10, 26, 255);
    const SDL_Rect view{0, 0, kViewWidth, kViewHeight};
    SDL_RenderFillRect(_renderer, &view);
    SDL_RenderPresent(_renderer);
}
