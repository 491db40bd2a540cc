/*
 * Runs the game's SDL window: opens it where it was left, picks a renderer, paces frames, turns
 * SDL events into game input and app events, and draws the finished frame. The main loop
 * alternates NextFrame, which waits, handles events and starts a frame, with Present, which
 * renders, takes screenshots and shows the result. Both share the run time, which drives scheduled
 * shots, banners and the overlay, and a ring of frame timings whose current slot NextFrame begins
 * and Present completes. Any change of window size goes through UpdateLayout, so that drawing,
 * pointer positions and the screen size given to the game agree.
 */
#include "engine/platform/Window.h"

#include <SDL.h>
#include <SDL_image.h>
#ifdef __linux__
#include <sched.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <optional>
#include <thread>

#include "engine/content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/Input.h"
#include "engine/platform/RendererChoice.h"
#include "engine/platform/SystemBanner.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/TextInput.h"

namespace Engine {

namespace {
// Length of the ring of frame timings, two seconds at 60 frames per second. The ring vectors are
// sized by it in Open and every index is taken modulo it.
constexpr std::size_t kHistory = 120;
// How often a paused window looks at its clock and its paused handler.
constexpr int kPausedPollMs = 100;

// The keys the game gives a meaning to, by their place on the keyboard (WASD stays under the
// left hand on any layout).
std::optional<Input::Key> KeyOf(SDL_Scancode code) {
    switch (code) {
        case SDL_SCANCODE_LEFT:
            return Input::Key::Left;
        case SDL_SCANCODE_RIGHT:
            return Input::Key::Right;
        case SDL_SCANCODE_UP:
            return Input::Key::Up;
        case SDL_SCANCODE_DOWN:
            return Input::Key::Down;
        case SDL_SCANCODE_W:
            return Input::Key::W;
        case SDL_SCANCODE_A:
            return Input::Key::A;
        case SDL_SCANCODE_S:
            return Input::Key::S;
        case SDL_SCANCODE_D:
            return Input::Key::D;
        case SDL_SCANCODE_LSHIFT:
            return Input::Key::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return Input::Key::RightShift;
        // The main and the keypad Enter are one key to the game.
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return Input::Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Input::Key::Space;
        case SDL_SCANCODE_TAB:
            return Input::Key::Tab;
        case SDL_SCANCODE_ESCAPE:
            return Input::Key::Escape;
        default:
            return std::nullopt;
    }
}

// Seconds on SDL's performance counter. Its zero is arbitrary, so only differences between two
// readings mean anything; the frequency is fixed while the system runs and is asked for once.
double Now() {
    static const double frequency = double(SDL_GetPerformanceFrequency());
    return double(SDL_GetPerformanceCounter()) / frequency;
}

void SleepUntil(double due) {
    // The kernel's sleep is good to a fraction of a millisecond: spinning up to the mark cost a
    // tenth of a core at 60 frames per second for no visible gain.
    const double left = due - Now();
    // A mark already passed means no sleep at all, so a late frame starts at once.
    if (left > 0) std::this_thread::sleep_for(std::chrono::duration<double>(left));
}
}  // namespace

// ---- layout ----------------------------------------------------------------------------------

WindowLayout WindowLayout::Fit(int windowWidth, int windowHeight, int outputWidth,
                               int outputHeight) {
    // Sizes below 1 are raised to 1, which keeps the divisions in ToScreen defined even for a
    // window that reports no area.
    WindowLayout l;
    l.windowWidth = std::max(1, windowWidth);
    l.windowHeight = std::max(1, windowHeight);
    l.outputWidth = std::max(1, outputWidth);
    l.outputHeight = std::max(1, outputHeight);
    // 9:16, as large as fits.
    int h = l.outputHeight;
    // Full height is tried first. An output of 1920x1080 gives a width of 607.5, rounded to 608,
    // and the view starts at x = (1920 - 608) / 2 = 656.
    int w = int(std::lround(double(h) * 9.0 / 16.0));
    // Too narrow for full height, so the width decides instead: an output of 500x1000 would need
    // 563 pixels, so the view becomes 500x889 with 55 pixels left over on one side and 56 on the
    // other.
    if (w > l.outputWidth) {
        w = l.outputWidth;
        h = int(std::lround(double(w) * 16.0 / 9.0));
    }
    l.viewWidth = std::max(1, w);
    l.viewHeight = std::max(1, h);
    l.viewX = (l.outputWidth - l.viewWidth) / 2;
    l.viewY = (l.outputHeight - l.viewHeight) / 2;
    return l;
}

// Window units are first scaled to output pixels, which differ on high-density displays, then
// moved to the view's corner and flipped so that y grows upwards from the view's bottom edge. A
// point in the bars beside the view is not clamped: it comes out negative or beyond the view's
// size.
Vec2 WindowLayout::ToScreen(float windowX, float windowY) const {
    const float px = windowX * float(outputWidth) / float(windowWidth);
    const float py = windowY * float(outputHeight) / float(windowHeight);
    return {px - float(viewX), float(viewHeight) - (py - float(viewY))};
}

// ---- pacing ----------------------------------------------------------------------------------

double FramePacer::WaitTime(double now) const {
    // A negative last time means no frame has begun since the start or a Reset, so there is
    // nothing to wait for.
    if (_last < 0) return 0;
    return std::max(0.0, _due - now);
}

float FramePacer::Begin(double now) {
    // The first frame has no predecessor to measure from and is given exactly one period. This
    // must be read before the last time is overwritten below.
    double raw = _last < 0 ? _period : now - _last;
    _last = now;
    // On the grid while close to it; a frame more than a period late starts a new grid.
    if (_due <= 0 || now > _due + _period) {
        _due = now + _period;
    } else {
        // Adding to the old mark rather than to now keeps small delays from piling up: with a 16.7
        // ms period and a mark at 100 ms, a frame that begins at 101 still leaves the next mark at
        // 116.7, not 117.7.
        _due += _period;
    }
    // Hides timer jitter from the game: at 60 frames per second, anything between about 13.3 and
    // 20 ms is reported as exactly one period. The last time keeps the real reading, so the error
    // is not carried into later frames.
    if (std::fabs(raw - _period) < 0.2 * _period) raw = _period;
    return float(std::clamp(raw, 0.0, double(kMaxDelta)));
}

// To be called after any stretch that should not count as frame time, such as a pause or a scene's
// preparation. The next Begin then reports one period and starts a new grid.
void FramePacer::Reset() {
    _last = -1;
    _due = 0;
}

// ---- window ----------------------------------------------------------------------------------

namespace {

// Displays whose bounds cannot be read or are empty are left out, so the list may be empty and
// callers must cope with that. The order is SDL's, which makes the front entry the first usable
// display.
std::vector<DesktopRect> UsableDisplays() {
    std::vector<DesktopRect> out;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect r{};
        if (SDL_GetDisplayUsableBounds(i, &r) == 0 && r.w > 0 && r.h > 0)
            out.push_back({r.x, r.y, r.w, r.h});
    }
    return out;
}

// Where the window opens without a size of the settings' own: where it was left, else a 9:16
// window most of the first display's height, centred on it; either way on a display and no
// larger than it.
WindowState FirstPlace(const WindowSettings& settings, const std::vector<DesktopRect>& displays) {
    if (!settings.statePath.empty()) {
        if (auto saved = WindowState::Load(settings.statePath)) return saved->FitInside(displays);
    }
    // With no usable display known, a 1280x720 one is assumed: the height becomes 648, the width
    // 648 * 9 / 16 = 364, and the window lands at (458, 36).
    const DesktopRect d = displays.empty() ? DesktopRect{0, 0, 1280, 720} : displays.front();
    WindowState s;
    s.bounds.height = std::max(320, int(d.height * 0.9));
    s.bounds.width = s.bounds.height * 9 / 16;
    s.bounds.x = d.x + (d.width - s.bounds.width) / 2;
    s.bounds.y = d.y + (d.height - s.bounds.height) / 2;
    return s.FitInside(displays);
}

// The cores this process may run on (its affinity), at most 8: rasterising threads beyond them
// would only take turns.
int UsableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::clamp(CPU_COUNT(&set), 1, 8);
#endif
    // The library may answer 0 when it cannot tell the number of threads; the clamp turns that
    // into one.
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

// The index of the SDL render driver called `name`, or -1.
int RenderDriverIndex(std::string_view name) {
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info{};
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && info.name && name == info.name) return i;
    }
    return -1;
}

SDL_Renderer* CreateSoftwareRenderer(SDL_Window* window) {
    // Straight to the window system's own framebuffer (shared memory on X11): otherwise SDL
    // first opens an OpenGL context, only to find out whether it would present through it.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Should the lookup give -1, SDL reads it as "the first driver that fits the flags", and the
    // software flag still narrows the choice.
    return SDL_CreateRenderer(window, RenderDriverIndex("software"), SDL_RENDERER_SOFTWARE);
}

// The OpenGL renderer string of an OpenGL renderer (its context is current once created), or
// "" for other renderers.
std::string GlRendererOf(SDL_Renderer* renderer) {
    // The prefix test also takes in the OpenGL ES drivers, whose names begin the same way. Other
    // drivers must not get as far as the call below, since they need not have a current OpenGL
    // context.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
        std::string_view(info.name).rfind("opengl", 0) != 0)
        return "";
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    // Fetched through SDL at run time, so no OpenGL header or library is needed for this single
    // call.
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = get ? get(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

// The renderer the settings ask for (see RendererChoice); SDL's software renderer when nothing
// else can be had.
SDL_Renderer* CreateRenderer(SDL_Window* window, const WindowSettings& settings) {
    // SDL's own variable still forces a driver, as SDL documents it.
    const char* sdlAsked = SDL_getenv("SDL_RENDER_DRIVER");
    // The settings win over the environment variable; with neither, an empty string goes to the
    // decision.
    const std::string asked =
        !settings.renderer.empty() ? settings.renderer : (sdlAsked ? sdlAsked : "");
    RendererChoice choice = RendererChoice::Decide(asked, RendererChoice::SoftwareGlOnly());
    const Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* renderer = nullptr;
    if (choice.kind == RendererChoice::Kind::Named) {
        const int index = RenderDriverIndex(choice.name);
        renderer = index >= 0 ? SDL_CreateRenderer(window, index, vsync) : nullptr;
        if (!renderer) {
            Log::Warning("Renderer \"" + choice.name + "\" " +
                         (index < 0 ? std::string("is not one of SDL's")
                                    : std::string("failed: ") + SDL_GetError()) +
                         "; choosing one by the machine");
            // The failed name is replaced by a fresh automatic decision, which may again lead to
            // the accelerated branch or straight to the software renderer.
            choice = RendererChoice::Decide("auto", RendererChoice::SoftwareGlOnly());
        }
    }
    if (!renderer && choice.kind == RendererChoice::Kind::Accelerated) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | vsync);
        const std::string gl = renderer ? GlRendererOf(renderer) : "";
        if (RendererChoice::IsSoftwareGl(gl)) {
            Log::Info("OpenGL is the software rasteriser " + gl +
                      " here: drawing with the software renderer instead");
            // A window can have only one SDL renderer, so this one has to go before the software
            // renderer can be created. Its OpenGL name was copied to a string beforehand.
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        }
    }
    if (!renderer) renderer = CreateSoftwareRenderer(window);
    return renderer;
}

}  // namespace

// The order matters: the window's place is settled before the renderer exists, pacing needs the
// renderer's flags and the refresh rate, and the layout needs the device. From the creation of the
// Window object on, returning null lets its destructor release whatever was made so far and
// balance the SDL initialisation; a failed initialisation returns before there is such an object.
std::unique_ptr<Window> Window::Open(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    auto w = std::unique_ptr<Window>(new Window());
    w->_settings = settings;
    // A size of the settings' own (tests) is taken as it is, centred.
    const bool given = settings.width > 0 && settings.height > 0;
    // With a given size the default state is used, so neither a saved place nor a saved
    // full-screen flag has any effect.
    const WindowState place = given ? WindowState{} : FirstPlace(settings, UsableDisplays());
    const int x = given ? int(SDL_WINDOWPOS_CENTERED) : place.bounds.x;
    const int y = given ? int(SDL_WINDOWPOS_CENTERED) : place.bounds.y;
    w->_window =
        SDL_CreateWindow(settings.title.c_str(), x, y, given ? settings.width : place.bounds.width,
                         given ? settings.height : place.bounds.height,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->_window) {
        Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    if (!given) w->KeepDecorationOnScreen();
    // Noted after the decoration fix, so that the remembered bounds are the corrected ones.
    w->NoteWindowedBounds();
    w->_renderer = CreateRenderer(w->_window, settings);
    if (!w->_renderer) {
        Log::Error(std::string("Cannot draw in the window: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(w->_renderer, &info);
    w->_rendererName = info.name ? info.name : "";
    SDL_DisplayMode mode{};
    const bool knowRefresh =
        SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(w->_window), &mode) == 0;
    // Asked of the finished renderer, not of the settings: a driver may not grant vsync, and the
    // software fallback does not request it.
    w->_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    // Zero stands for an unknown rate and makes UpdatePacing fall back to timed frames.
    w->_refreshRate = knowRefresh ? mode.refresh_rate : 0;
    w->UpdatePacing();
    w->_device = std::make_unique<RenderDevice>(w->_renderer);
    w->_intervals.assign(kHistory, 0);
    w->_work.assign(kHistory, 0);
    if (!given && place.fullscreen) w->SetFullscreen(true);
    w->UpdateLayout();
    if (settings.gamepads) w->_gamepads = std::make_unique<Gamepads>(settings.dataDir);
    // SDL starts text input with the video system on desktops; it stays off until a field
    // wants it, so keys are not also composed into text.
    SDL_StopTextInput();
    Log::Info(std::string("Window open: ") + info.name + " renderer, view " +
              std::to_string(w->_layout.viewWidth) + "x" + std::to_string(w->_layout.viewHeight) +
              (w->_vsyncPaced ? ", vsync" : ", timed frames"));
    return w;
}

// The state is read first, while the window can still be asked for its bounds. The device goes
// before the renderer it draws with, and the renderer before its window.
Window::~Window() {
    if (_window && !_settings.statePath.empty()) state().Save(_settings.statePath);
    _gamepads.reset();
    _device.reset();
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::KeepDecorationOnScreen() {
    // Now the window system may say how wide its decoration is: keep that on the display too.
    WindowFrame frame;
    if (SDL_GetWindowBordersSize(_window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0)
        return;
    WindowState s;
    SDL_GetWindowPosition(_window, &s.bounds.x, &s.bounds.y);
    SDL_GetWindowSize(_window, &s.bounds.width, &s.bounds.height);
    const WindowState fitted = s.FitInside(UsableDisplays(), frame);
    // Nothing is touched when the window already fits, which spares a needless move or resize.
    if (fitted.bounds == s.bounds) return;
    SDL_SetWindowSize(_window, fitted.bounds.width, fitted.bounds.height);
    SDL_SetWindowPosition(_window, fitted.bounds.x, fitted.bounds.y);
}

void Window::NoteWindowedBounds() {
    // Full-screen bounds must never replace the windowed ones, because those are what leaving full
    // screen and the saved state go back to.
    if (_fullscreen) return;
    SDL_GetWindowPosition(_window, &_windowed.x, &_windowed.y);
    SDL_GetWindowSize(_window, &_windowed.width, &_windowed.height);
}

// In full screen this gives the bounds of the window before the switch together with the flag, so
// a later start can enter full screen and still have a sensible window to return to.
WindowState Window::state() const {
    WindowState s;
    s.bounds = _windowed;
    s.fullscreen = _fullscreen;
    if (!_fullscreen) {
        SDL_GetWindowPosition(_window, &s.bounds.x, &s.bounds.y);
        SDL_GetWindowSize(_window, &s.bounds.width, &s.bounds.height);
    }
    return s;
}

void Window::SetFullscreen(bool fullscreen) {
    if (fullscreen == _fullscreen) return;
    // Stores the bounds just before full screen is entered. On the way out the flag is still set,
    // so the call does nothing and the earlier bounds survive for the restore below.
    NoteWindowedBounds();
    if (SDL_SetWindowFullscreen(_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("Full screen could not be ") +
                     (fullscreen ? "entered: " : "left: ") + SDL_GetError());
        return;
    }
    // Changed only once SDL has agreed. The size events caused by the switch are handled later,
    // when NoteWindowedBounds already sees the new flag.
    _fullscreen = fullscreen;
    if (!fullscreen) {
        // Not every window system puts the window back by itself.
        SDL_SetWindowSize(_window, _windowed.width, _windowed.height);
        SDL_SetWindowPosition(_window, _windowed.x, _windowed.y);
    }
    if (_device) UpdateLayout();
}

void Window::FollowCursor() {
    const bool hide = Input::pointerHidden();
    // SDL is called only when the wish changes, not on every frame.
    if (hide == _cursorHidden) return;
    _cursorHidden = hide;
    SDL_ShowCursor(hide ? SDL_DISABLE : SDL_ENABLE);
}

// Needs both the renderer and the device. Window size and output size are asked for separately
// because they differ on high-density displays, and the density is read anew since the window may
// have moved to another display; 96 stands in when it is unknown.
void Window::UpdateLayout() {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(_window, &ww, &wh);
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    _layout = WindowLayout::Fit(ww, wh, ow, oh);
    _device->SetView(_layout.viewX, _layout.viewY, _layout.viewWidth, _layout.viewHeight);
    float ddpi = 0;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetDisplayDPI(display, &ddpi, nullptr, nullptr) != 0 || ddpi <= 0)
        ddpi = 96;
    Screen::Set(_layout.viewWidth, _layout.viewHeight, ddpi);
}

void Window::UpdatePacing() {
    // The game may ask for less than 60 (Screen::SetTargetFrameRate), never for more.
    const int target = Screen::targetFrameRate() > 0 ? Screen::targetFrameRate() : 60;
    // The lower bound of 1 keeps the period finite when the settings hold zero or less. With a
    // limit of 60 and a game asking for 30, the cap is 30 and the period 33.3 ms.
    const int cap = std::max(1, std::min({_settings.maxFps, 60, target}));
    _pacer.SetPeriod(1.0 / cap);
    // With vsync on a display at the cap's rate, presenting already paces the frames, and
    // sleeping as well would only risk missing a refresh.
    _vsyncPaced = _vsync && _refreshRate > 0 && _refreshRate <= cap + 1;
}

void Window::FollowTextInput() {
    const bool wanted = TextInput::IsWanted();
    // Starts or stops SDL's text input only on a change; NextFrame calls this before it reads
    // events, so a field that has just opened gets text from the same round of events.
    if (wanted == _textInput) return;
    _textInput = wanted;
    if (wanted) {
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

// Begins a frame and returns true, or returns false once closing was requested. The wait comes
// before the events are read, so the frame works with the newest input rather than with input that
// has aged through the sleep.
bool Window::NextFrame(World& world) {
    UpdatePacing();
    FollowTextInput();
    if (!_vsyncPaced) SleepUntil(Now() + _pacer.WaitTime(Now()));
    SDL_Event e;
    while (!_closeRequested && SDL_PollEvent(&e))
        HandleEvent(e, world);
    if (paused() && !_closeRequested) {
        // The game stands still, but the clock, a scheduled screenshot and whatever the paused
        // handler serves (commands, signals, --seconds) go on, a few times a second.
        double last = Now();
        // Each round ends on an event or after the poll time. Run time grows by the real time
        // passed, while no frame is begun and the game gets no delta; a close request ends the
        // pause as well.
        while (paused() && !_closeRequested) {
            if (SDL_WaitEventTimeout(&e, kPausedPollMs)) HandleEvent(e, world);
            const double now = Now();
            _runTime += now - last;
            last = now;
            if (ScheduledShotDue()) Present(world);
            if (_paused) _paused();
        }
        // Without this, the whole pause would be measured as one long frame.
        _pacer.Reset();
    }
    if (_closeRequested) return false;
    _deltaTime = _pacer.Begin(Now());
    _runTime += _deltaTime;
    // Only the interval is stored here; Present adds the work time to the same slot and then moves
    // the index on.
    _intervals[_historyIndex] = _deltaTime;
    // The result is not needed: a due shot is left pending and the coming Present writes it.
    ScheduledShotDue();
    if (_frameStart) _frameStart(_deltaTime);
    Input::BeginFrame();
    // Taken after the wait and the events, so the work time covers only the game's frame and its
    // drawing.
    _workStart = Now();
    return true;
}

// Called for both running and paused windows, so it is also what brings in the event that ends a
// pause. Closing only sets a flag, which NextFrame acts on after the current event is done.
void Window::HandleEvent(const SDL_Event& e, World& world) {
    switch (e.type) {
        case SDL_QUIT:
            _closeRequested = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            _app.Deliver(world, AppEvent::Background);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            _app.Deliver(world, AppEvent::Foreground);
            break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    _app.Deliver(world, AppEvent::FocusLost);
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    _app.Deliver(world, AppEvent::FocusGained);
                    break;
                // A desktop window that is minimised or hidden is reported as an app sent to the
                // background, the same as on a phone; restoring or showing it is the return.
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    _app.Deliver(world, AppEvent::Background);
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                    _app.Deliver(world, AppEvent::Foreground);
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_DISPLAY_CHANGED:
                    // A move to another display can change the pixel density without a new size,
                    // so both events rebuild the layout.
                    NoteWindowedBounds();
                    UpdateLayout();
                    break;
                case SDL_WINDOWEVENT_MOVED:
                    NoteWindowedBounds();
                    break;
                case SDL_WINDOWEVENT_CLOSE:
                    _closeRequested = true;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT)
                Input::PointerDown(_layout.ToScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                Input::PointerUp(_layout.ToScreen(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            Input::PointerMove(_layout.ToScreen(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_TEXTINPUT:
            TextInput::TextEntered(e.text.text);
            break;
        case SDL_KEYDOWN: {
            const SDL_Scancode code = e.key.keysym.scancode;
            const bool enter = code == SDL_SCANCODE_RETURN || code == SDL_SCANCODE_KP_ENTER;
            if (enter && (e.key.keysym.mod & KMOD_ALT)) {
                // Alt+Enter is the window's, not an Enter for the game.
                if (!e.key.repeat) SetFullscreen(!_fullscreen);
                // Leaves before both the text field and the game's key state are told of the
                // press.
                break;
            }
            // Editing keys repeat while held, as in any text field; with no field editing,
            // the UI drops them at the end of the frame.
            if (code == SDL_SCANCODE_BACKSPACE) {
                TextInput::KeyPressed(TextInput::Key::Backspace);
            } else if (enter) {
                TextInput::KeyPressed(TextInput::Key::Enter);
            }
            // Past this point only the first press counts. Otherwise holding F3 or F11 would
            // switch the overlay or full screen back and forth.
            if (e.key.repeat) break;
            if (const auto key = KeyOf(code)) Input::KeyDown(*key);
            switch (code) {
                case SDL_SCANCODE_AC_BACK:
                    Input::SetBackKey(true);
                    break;
                case SDL_SCANCODE_F3:
                    _overlay = !_overlay;
                    break;
                case SDL_SCANCODE_F11:
                    SetFullscreen(!_fullscreen);
                    break;
                case SDL_SCANCODE_F12:
                    RequestScreenshot();
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_KEYUP:
            if (const auto key = KeyOf(e.key.keysym.scancode)) Input::KeyUp(*key);
            if (e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) Input::SetBackKey(false);
            break;
        default:
            // Whatever is not handled above is offered to the gamepads, which exist only if the
            // settings asked for them.
            if (_gamepads) _gamepads->HandleEvent(e);
            break;
    }
}

void Window::Prepare(World& world) {
    Renderer& renderer = world.System<Renderer>();
    SpriteCache& sprites = _device->sprites();
    // A dry pass: what it draws is cleared by the frame's own BeginFrame, unseen. Deferring
    // ends however the pass ends, or no sprite would be rasterised again.
    struct Deferring {
        SpriteCache& sprites;
        explicit Deferring(SpriteCache& s) : sprites(s) { sprites.SetDeferring(true); }
        ~Deferring() { sprites.SetDeferring(false); }
    };
    {
        // The block limits the deferring to the dry pass: it has to be over before the collected
        // sprites are rasterised below.
        const Deferring deferring(sprites);
        _device->BeginFrame(renderer.background);
        renderer.Render(*_device);
    }
    if (sprites.deferredCount() > 0) sprites.RasteriseDeferred(UsableCores(), _device->frame());
    // The preparation may take far longer than a frame; the next one should neither report that
    // time nor count as late.
    _pacer.Reset();
}

void Window::Present(World& world) {
    FollowCursor();
    Renderer& renderer = world.System<Renderer>();
    _lastPrepareMs = 0;
    // True for the first frame of each newly active scene, including the very first one. The name
    // is remembered only after preparing, so the work is done once per change.
    if (std::string scene = Scenes::ActiveSceneName(); scene != _preparedScene) {
        const double start = Now();
        Prepare(world);
        _preparedScene = std::move(scene);
        _lastPrepareMs = (Now() - start) * 1000;
    }
    _device->BeginFrame(renderer.background);
    renderer.Render(*_device);
    DrawBanner();
    // Taken after the banner and before the overlay, so a shot shows the first and not the second.
    // It must precede the present call, after which SDL no longer guarantees the contents of the
    // back buffer.
    if (_screenshotPending) {
        _screenshotPending = false;
        WriteScreenshot(_screenshotPath);
        // Only a scheduled shot can close the window; one taken by key leaves it open.
        if (_scheduledPending && _closeAfterScreenshot) _closeRequested = true;
        _scheduledPending = false;
    }
    // Stops before the overlay is drawn, so the overlay does not count its own cost. A scene's
    // preparation and the writing of a screenshot are included.
    _work[_historyIndex] = float(Now() - _workStart);
    // From here on the index names the oldest slot, which is where DrawOverlay begins.
    _historyIndex = (_historyIndex + 1) % kHistory;
    if (_overlay) DrawOverlay();
    _device->EndFrame();
    SDL_RenderPresent(_renderer);
}

bool Window::ScheduledShotDue() {
    if (_screenshotAt < 0 || _runTime < _screenshotAt) return false;
    // A negative time means nothing is scheduled, so each schedule fires once.
    _screenshotAt = -1;
    RequestScreenshot(_screenshotAtPath);
    // Has to follow the request, which clears this flag.
    _scheduledPending = true;
    return true;
}

// Only notes the wish; the next Present writes the file. A second request before then replaces the
// path, so one image is written.
void Window::RequestScreenshot(std::string path) {
    _screenshotPending = true;
    _scheduledPending = false;
    _screenshotPath = path.empty() ? DefaultScreenshotPath() : std::move(path);
}

// The time is compared with the window's total run time, not counted from this call: asking for 5
// when 8 seconds have run makes the shot due at once. Negative values become 0, because a negative
// time means no schedule. A new call replaces an earlier one that is still waiting.
void Window::ScreenshotAfter(float seconds, std::string path, bool thenClose) {
    _screenshotAt = std::max(0.0f, seconds);
    _screenshotAtPath = std::move(path);
    _closeAfterScreenshot = thenClose;
}

std::string Window::DefaultScreenshotPath() const {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    std::string base = _settings.dataDir + "/screenshot-" + stamp;
    std::string path = base + ".png";
    std::error_code ec;
    // The stamp is only good to the second, so further shots within it get -2, -3 and so on. An
    // error while looking counts as "does not exist" and ends the search.
    for (int n = 2; std::filesystem::exists(path, ec); ++n)
        path = base + "-" + std::to_string(n) + ".png";
    return path;
}

bool Window::WriteScreenshot(const std::string& path) {
    // Only the view is read, without the bars around it. The surface and the read use the same
    // pixel format, so the rows can go straight into its memory.
    const SDL_Rect view{_layout.viewX, _layout.viewY, _layout.viewWidth, _layout.viewHeight};
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, view.w, view.h, 32, SDL_PIXELFORMAT_ARGB8888);
    bool ok = shot && SDL_RenderReadPixels(_renderer, &view, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                           shot->pitch) == 0;
    if (ok) {
        std::error_code ec;
        const auto parent = std::filesystem::path(path).parent_path();
        // A bare file name has no parent to create. An error here is not reported by itself; it
        // shows when the save fails.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        ok = IMG_SavePNG(shot, path.c_str()) == 0;
    }
    if (ok) {
        // Set only on success, so it keeps naming the last file really written.
        _lastScreenshot = path;
        Log::Info("Screenshot saved: " + path);
    } else {
        Log::Error("Screenshot not saved to " + path + ": " + SDL_GetError());
    }
    if (shot) SDL_FreeSurface(shot);
    return ok;
}

void Window::DrawBanner() {
    const SystemBanner::Banner* banner = SystemBanner::Current();
    // The time is up: drop this banner and let the next one, if any, start its own time below in
    // the same frame.
    if (banner && _bannerUntil >= 0 && _runTime >= _bannerUntil) {
        SystemBanner::Pop();
        banner = SystemBanner::Current();
        _bannerUntil = -1;
    }
    if (!banner) return;
    // Timing begins when a banner is first drawn, not when it was queued, so one that waited
    // behind another still gets its full time.
    if (_bannerUntil < 0) _bannerUntil = _runTime + SystemBanner::Seconds;
    RenderDevice& d = *_device;
    // With a view 1080 pixels high the unit is 0.5625, so the 1000-unit panel is 562.5 pixels wide
    // in a view of 608.
    const float unit = float(_layout.viewHeight) / 1920.0f;  // 1080x1920 reference pixels
    const Rect panel{40 * unit, float(_layout.viewHeight) - 230 * unit, 1000 * unit, 190 * unit};
    d.FillRect(panel, {0.08f, 0.1f, 0.16f, 0.92f});
    d.FillRect({panel.x, panel.y, 12 * unit, panel.height}, {0.35f, 0.75f, 1, 1});
    const Rect inner{panel.x + 48 * unit, panel.y + 20 * unit, panel.width - 80 * unit,
                     panel.height - 40 * unit};
    TextRun title;
    title.text = banner->title;
    title.fontSize = 44 * unit;
    title.box = inner;
    title.wrap = false;
    d.DrawText(title);
    TextRun text;
    text.text = banner->text;
    text.fontSize = 38 * unit;
    text.color = {0.85f, 0.9f, 1, 1};
    // The body's box is 60 units shorter than the title's, which leaves room for the title line.
    text.box = {inner.x, inner.y, inner.width, inner.height - 60 * unit};
    d.DrawText(text);
}

void Window::DrawOverlay() {
    RenderDevice& d = *_device;
    const float unit = float(_layout.viewHeight) / 1920.0f;  // 1080x1920 reference pixels
    const float budget = 1.0f / 60.0f;
    float intervalSum = 0, workSum = 0, workMax = 0;
    int n = 0;
    for (std::size_t i = 0; i < kHistory; ++i) {
        // Slots not yet filled since the window opened hold zero and would pull the averages down.
        if (_intervals[i] <= 0) continue;
        intervalSum += _intervals[i];
        workSum += _work[i];
        workMax = std::max(workMax, _work[i]);
        ++n;
    }
    const float interval = n ? intervalSum / float(n) : 0;
    const float work = n ? workSum / float(n) : 0;

    const Rect panel{12 * unit, float(_layout.viewHeight) - 212 * unit, 600 * unit, 200 * unit};
    d.FillRect(panel, {0, 0, 0, 0.6f});
    // One bar per frame: the time spent working, against the 16.7 ms line.
    const float barWidth = panel.width / float(kHistory);
    // A frame that uses exactly the budget reaches 45% of the panel. Bars are cut off at twice the
    // budget, or 90%, so even a very slow frame stays inside.
    const float scale = panel.height * 0.45f / budget;
    for (std::size_t i = 0; i < kHistory; ++i) {
        // Runs from the oldest slot to the newest: with the index at 6, the first bar is slot 6
        // and the last is (6 + 119) % 120 = 5.
        const std::size_t k = (_historyIndex + i) % kHistory;
        const float h = std::min(_work[k], 2 * budget) * scale;
        const Color c =
            _work[k] > budget ? Color{1, 0.25f, 0.2f, 0.9f} : Color{0.3f, 1, 0.4f, 0.9f};
        d.FillRect({panel.x + float(i) * barWidth, panel.y, std::max(1.0f, barWidth - 1), h}, c);
    }
    d.FillRect({panel.x, panel.y + budget * scale, panel.width, std::max(1.0f, unit * 2)},
               {1, 1, 1, 0.6f});
    // Twice a second: numbers changing every frame would be unreadable (and a new text
    // layout each frame).
    if (_overlayText.empty() || _overlayRefresh <= _runTime) {
        _overlayRefresh = _runTime + 0.5;
        char line[128];
        std::snprintf(line, sizeof line, "frame %.1f ms (%.0f fps)\nwork %.1f ms, max %.1f ms",
                      interval * 1000, interval > 0 ? 1 / interval : 0.0f, work * 1000,
                      workMax * 1000);
        _overlayText = line;
    }
    TextRun run;
    run.text = _overlayText;
    run.fontSize = 34 * unit;
    run.box = {panel.x + 12 * unit, panel.y, panel.width - 24 * unit, panel.height - 10 * unit};
    run.wrap = false;
    d.DrawText(run);
}

}  // namespace Engine
