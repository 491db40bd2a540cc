#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/AppFocus.h"
#include "engine/platform/WindowState.h"

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace Engine {

class World;
class RenderDevice;
class Gamepads;

// Where the portrait view sits in a window: the largest 9:16 rectangle of the drawable output,
// centred, with black bars around it. Window points and output pixels differ on high-DPI
// displays.
struct WindowLayout {
    int windowWidth = 0, windowHeight = 0;                    // points
    int outputWidth = 0, outputHeight = 0;                    // pixels
    int viewX = 0, viewY = 0, viewWidth = 0, viewHeight = 0;  // pixels, from the top-left

    static WindowLayout Fit(int windowWidth, int windowHeight, int outputWidth, int outputHeight);
    // A point of the window (as events give it: points, y down) in screen pixels of the view
    // (origin bottom-left, y up), which is what Input and Screen use.
    Vec2 ToScreen(float windowX, float windowY) const;
};

// Frame timing on the wall clock: a frame is due one period after the last, on a steady grid,
// so small delays do not accumulate and a long stall does not cause a burst of catch-up
// frames. Delta times within 20% of the period are reported as the period itself, which keeps
// vsync and timer jitter out of the game's motion.
class FramePacer {
public:
    explicit FramePacer(double period = 1.0 / 60.0) : _period(period) {}
    void SetPeriod(double period) { _period = period; }
    double period() const { return _period; }

    // Seconds from `now` until the next frame is due; 0 when it is due or late.
    double WaitTime(double now) const;
    // A frame starts at `now`: its delta time (at most maxDelta), and the next is scheduled.
    float Begin(double now);
    // After a pause: the time away is not a frame, the next frame gets one period.
    void Reset();

    static constexpr float kMaxDelta = 0.1f;

private:
    double _period;
    double _last = -1;  // start of the previous frame; < 0 before the first
    double _due = 0;
};

struct WindowSettings {
    std::string title = "Velmora";
    std::string dataDir = ".";  // F12 screenshots go here, and a gamepad mapping file is read
    // points; 0: the remembered window (statePath), else a 9:16 window fitted to the desktop
    int width = 0, height = 0;
    // Where the window's place, size and full-screen state are remembered between runs
    // (WindowState); "" remembers nothing.
    std::string statePath;
    bool vsync = true;
    int maxFps = 60;
    // The SDL renderer: "" (or "auto") chooses by the machine, "software", or an SDL render
    // driver's name; see RendererChoice.
    std::string renderer;
    bool gamepads = true;
};

// The desktop window: an SDL window and renderer with the letterboxed portrait view, frame
// pacing (vsync, capped at 60 fps), pause when the window loses focus or is minimised, mouse as
// the touch pointer (its cursor hidden while the game steers with it), the game's keys and
// gamepads to Input (Escape is the back key), F11 or Alt+Enter for full screen at the desktop's
// resolution, F3 for the frame-time overlay and F12 for a PNG screenshot in the data folder.
// Typed text and the editing keys go to TextInput, with the platform's text input on only while
// an input field wants it. It opens where it was left (never larger than the display it lands
// on, never off every display) and remembers that when it closes.
//
//     auto window = Window::Open(settings);
//     while (window->NextFrame(world)) {
//         world.Frame(window->deltaTime());
//         window->Present(world);
//     }
class Window {
public:
    // Null, with an error logged, when no window can be opened (no display).
    static std::unique_ptr<Window> Open(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Waits until the next frame is due, then handles pending events and starts the input
    // frame (Input::BeginFrame). While the window is unfocused or minimised it stays here, the
    // world having been told it is paused and sound held, with the run time still counting: a
    // scheduled screenshot is still taken (the world drawn as it stands) and the paused handler
    // runs ten times a second. False once the window is to close.
    bool NextFrame(World& world);
    // What must go on while the game is paused (commands, signals, a time limit); it may Close().
    void SetPausedHandler(std::function<void()> handler) { _paused = std::move(handler); }
    // Unscaled seconds since the window opened, time spent paused included.
    double runTime() const { return _runTime; }
    // Called by NextFrame once the frame's delta time is known, just before the input frame
    // starts: pointer input delivered here (a script's) counts as this frame's.
    void SetFrameStartHandler(std::function<void(float deltaTime)> handler) {
        _frameStart = std::move(handler);
    }
    // Unscaled seconds for World::Frame.
    float deltaTime() const { return _deltaTime; }
    // Draws the world (its Renderer), takes a pending screenshot, draws the overlay, presents.
    // The first frame of a newly loaded scene is prepared first (Prepare).
    void Present(World& world);
    // Rasterises and uploads every sprite the world's next frame draws, the rasterising spread
    // over the usable cores, so that they do not come one after another inside a frame. The
    // time it takes is a pause, not a frame: the next frame's delta is one period.
    void Prepare(World& world);
    // Milliseconds the last Present spent preparing (0 when it prepared nothing).
    double lastPrepareMs() const { return _lastPrepareMs; }

    // What F12 does; an empty path picks "<dataDir>/screenshot-<date>-<time>.png".
    void RequestScreenshot(std::string path = "");
    // A screenshot once the window has run `seconds` (unscaled), then closes when asked to
    // (also when the shot could not be written: that is logged, and lastScreenshot() stays as
    // it was).
    void ScreenshotAfter(float seconds, std::string path, bool thenClose = true);
    // The path of the last screenshot written, or "".
    const std::string& lastScreenshot() const { return _lastScreenshot; }

    // Full screen at the desktop's resolution, the view letterboxed in it; leaving it goes back
    // to the window's size and place from before.
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const { return _fullscreen; }
    // The windowed place and size, and whether it is full screen: what is remembered.
    WindowState state() const;
    bool cursorHidden() const { return _cursorHidden; }

    void SetOverlayVisible(bool visible) { _overlay = visible; }
    bool overlayVisible() const { return _overlay; }
    bool paused() const { return _app.paused(); }
    void Close() { _closeRequested = true; }

    // Handles one event as the loop does (tests feed events through here).
    void HandleEvent(const SDL_Event& event, World& world);

    const WindowLayout& layout() const { return _layout; }
    RenderDevice& device() { return *_device; }
    // The SDL render driver drawing it ("software", "opengl", ...).
    const std::string& rendererName() const { return _rendererName; }
    SDL_Window* sdlWindow() const { return _window; }

private:
    Window() = default;
    void UpdateLayout();
    void UpdatePacing();
    void DrawOverlay();
    void DrawBanner();
    void FollowTextInput();
    void FollowCursor();
    void KeepDecorationOnScreen();
    void NoteWindowedBounds();
    bool WriteScreenshot(const std::string& path);
    // Turns a scheduled screenshot whose time has come into a pending one.
    bool ScheduledShotDue();
    std::string DefaultScreenshotPath() const;

    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::string _rendererName;
    std::unique_ptr<RenderDevice> _device;
    WindowSettings _settings;
    WindowLayout _layout;
    FramePacer _pacer;
    bool _vsync = false;
    int _refreshRate = 0;      // Hz, 0 when unknown
    bool _vsyncPaced = false;  // vsync alone holds the frame rate at the cap
    float _deltaTime = 0;
    double _runTime = 0;
    double _workStart = 0;
    AppFocus _app;  // minimised or hidden counts as in the background
    bool _closeRequested = false;
    bool _overlay = false;
    bool _screenshotPending = false;
    std::string _screenshotPath;
    std::string _lastScreenshot;
    float _screenshotAt = -1;
    std::string _screenshotAtPath;
    bool _closeAfterScreenshot = false;
    bool _scheduledPending = false;  // the pending shot is the scheduled one
    bool _textInput = false;         // platform text input is on
    bool _fullscreen = false;
    bool _cursorHidden = false;
    DesktopRect _windowed;  // the window's place and size when not full screen
    std::unique_ptr<Gamepads> _gamepads;
    std::function<void(float)> _frameStart;
    std::function<void()> _paused;
    // Frame-time history for the overlay: interval between frames and the time spent working.
    std::vector<float> _intervals, _work;
    std::size_t _historyIndex = 0;
    std::string _overlayText;
    double _overlayRefresh = 0;
    double _bannerUntil = -1;    // run time the shown system banner goes away; -1: none shown
    std::string _preparedScene;  // the scene whose first frame was prepared
    double _lastPrepareMs = 0;
};

}  // namespace Engine
