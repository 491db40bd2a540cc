/*
 * Checks the window layer, first its plain calculations (letterbox, frame pacing, fitting a saved
 * window to the displays), then real windows on SDL's dummy video driver. Events take one of two
 * ways in: pushed onto SDL's queue for the next NextFrame to collect, or passed straight to
 * HandleEvent when no frame should run. A full step is NextFrame, the world's Frame, then Present.
 * Input, Screen, Audio and TextInput are static and shared between tests, so whatever a test
 * changes there has to be put back.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/platform/WindowState.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextInput.h"

using namespace Engine;

TEST(WindowLayout, APortraitViewCentredInAnyOutput) {
    // The first two numbers are the window in points, the next two its output in pixels, and the
    // last four the expected view in pixels.
    struct Case {
        int ww, wh, ow, oh;
        int x, y, w, h;
    };
    // The view is the largest 9:16 area, rounded and centred: 1080 * 9 / 16 = 607.5 becomes 608,
    // and (1920 - 608) / 2 = 656. For the tall output, 1000 * 16 / 9 = 1777.8 becomes 1778,
    // leaving bars of 111.
    const Case cases[] = {
        {540, 960, 540, 960, 0, 0, 540, 960},          // exactly 9:16
        {1920, 1080, 1920, 1080, 656, 0, 608, 1080},   // landscape: bars left and right
        {1000, 2000, 1000, 2000, 0, 111, 1000, 1778},  // taller: bars above and below
        {540, 960, 1080, 1920, 0, 0, 1080, 1920},      // high DPI: pixels, not points
        {1, 1, 0, 0, 0, 0, 1, 1},                      // degenerate sizes stay usable
    };
    for (const Case& c : cases) {
        const WindowLayout l = WindowLayout::Fit(c.ww, c.wh, c.ow, c.oh);
        EXPECT_EQ(l.viewX, c.x) << c.ow << "x" << c.oh;
        EXPECT_EQ(l.viewY, c.y) << c.ow << "x" << c.oh;
        EXPECT_EQ(l.viewWidth, c.w) << c.ow << "x" << c.oh;
        EXPECT_EQ(l.viewHeight, c.h) << c.ow << "x" << c.oh;
    }
}

TEST(WindowLayout, WindowPointsBecomeScreenPixelsWithYUp) {
    struct Case {
        const char* what;
        WindowLayout layout;
        Vec2 window, screen;
    };
    // Points are scaled to pixels, shifted by the view's origin and turned over. At high DPI the
    // scale is 2, so (270, 480) becomes (540, 1920 - 960). A point on a bar isn't clamped: 600 -
    // 656 = -56.
    const Case cases[] = {
        {"top-left", WindowLayout::Fit(540, 960, 540, 960), {0, 0}, {0, 960}},
        {"bottom-right", WindowLayout::Fit(540, 960, 540, 960), {540, 960}, {540, 0}},
        {"high DPI centre", WindowLayout::Fit(540, 960, 1080, 1920), {270, 480}, {540, 960}},
        {"inside the bars", WindowLayout::Fit(1920, 1080, 1920, 1080), {656, 1080}, {0, 0}},
        {"on a bar", WindowLayout::Fit(1920, 1080, 1920, 1080), {600, 540}, {-56, 540}},
    };
    for (const Case& c : cases) {
        const Vec2 s = c.layout.ToScreen(c.window.x, c.window.y);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3) << c.what;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3) << c.what;
    }
}

TEST(FramePacer, SteadyDeltasOnAGridWithoutCatchUp) {
    const double p = 1.0 / 60.0;
    FramePacer pacer(p);
    EXPECT_EQ(pacer.WaitTime(0), 0) << "the first frame is due at once";
    // There is no earlier start to measure from, so the first delta is taken to be one period.
    EXPECT_FLOAT_EQ(pacer.Begin(10.0), float(p));
    EXPECT_NEAR(pacer.WaitTime(10.0 + 0.004), p - 0.004, 1e-9);
    // Jittery arrival around the period reads as the period.
    EXPECT_FLOAT_EQ(pacer.Begin(10.0 + p + 0.002), float(p));
    // This start is 3 ms short of a period after the last one, yet it still reads as a full period
    // and doesn't shift the grid.
    EXPECT_FLOAT_EQ(pacer.Begin(10.0 + 2 * p - 0.001), float(p));
    // The grid holds: the next frame is due at 10 + 3p, not 3p after a late start.
    EXPECT_NEAR(pacer.WaitTime(10.0 + 2 * p), p, 1e-9);
    // A real hitch is reported as it is, a stall is clamped, and no burst follows it.
    const double hitch = 10.0 + 2 * p + 0.05;
    // The previous start was 1 ms early, at 10 + 2p - 0.001, so the gap is 0.05 + 0.001.
    EXPECT_NEAR(pacer.Begin(hitch), 0.051, 1e-6) << "since the previous start";
    EXPECT_NEAR(pacer.WaitTime(hitch), p, 1e-9) << "a new grid from the late frame";
    // Nearly ten seconds have passed; the delta is cut to kMaxDelta so that the game doesn't leap
    // ahead by all of them.
    EXPECT_FLOAT_EQ(pacer.Begin(20.0), FramePacer::kMaxDelta);
    EXPECT_NEAR(pacer.WaitTime(20.0), p, 1e-9);
    // Back from a pause: one period, whatever the wall clock did.
    pacer.Reset();
    // After Reset the pacer is as new: nothing to wait for, and the gap since 20.0 is forgotten.
    EXPECT_EQ(pacer.WaitTime(500), 0);
    EXPECT_FLOAT_EQ(pacer.Begin(500), float(p));
}

namespace {

// Records application events in order.
struct AppProbe : Component {
    // Owned by the test and set before the first event; the callbacks use it without a check.
    std::vector<std::string>* log = nullptr;
    void OnApplicationFocus(bool f) override { log->push_back(f ? "focus" : "unfocus"); }
    void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
};

// A window on SDL's dummy video driver (the test environment's), 600 x 800 points: the
// portrait view is 450 x 800 with 75-point bars left and right.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
        Input::Reset();
        WindowSettings s;
        s.width = 600;
        s.height = 800;
        s.dataDir = dataDir.string();
        window = Window::Open(s);
        // A fatal failure in SetUp keeps googletest from running the test body, so the tests can
        // use the window without checking it again.
        ASSERT_NE(window, nullptr);
        world = std::make_unique<World>();
    }
    // The world goes before the window that draws it. Opening the window also changed the static
    // Screen to the view's size, so a fixed size is put back for later tests.
    void TearDown() override {
        world.reset();
        window.reset();
        Input::Reset();
        Screen::Set(1080, 1920, 96);
    }
    // SDL copies the event into its queue, so the address of a parameter is good enough.
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
    // SDL_Event is a union, and motion and button events keep their coordinates in different
    // members. The type therefore decides which one is filled.
    static SDL_Event Mouse(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // Fills in only the physical key. Modifiers and the repeat count stay 0 until a test sets
    // them.
    static SDL_Event Key(Uint32 type, SDL_Scancode code) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
    // One turn of the main loop, in the order the program needs: events and input first, then the
    // game, then drawing. A failed ASSERT here leaves Step alone, not the test that called it.
    void Step() {
        ASSERT_TRUE(window->NextFrame(*world));
        world->Frame(window->deltaTime());
        window->Present(*world);
    }

    TempFolder _data{"velmora-window"};
    // Initialised from _data, so it has to be declared after it. Members are destroyed in reverse
    // order, which also keeps the folder alive longer than the window and the world.
    const std::filesystem::path dataDir = _data.path();
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
};

}  // namespace

TEST(WindowRenderer, TheSoftwareRendererWhenAskedAndANameSdlHasNotIsReportedAndReplaced) {
    TempFolder data{"velmora-window"};
    for (const char* asked : {"software", "no-such-driver"}) {
        SCOPED_TRACE(asked);
        // A fresh capture for each name, so a message from one pass can't satisfy the next.
        LogCapture log;
        WindowSettings s;
        s.width = 300;
        s.height = 400;
        s.dataDir = data.path().string();
        s.renderer = asked;
        const auto window = Window::Open(s);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->rendererName(), "software");
        EXPECT_TRUE(window->device().software());
        // Comparing two booleans checks both directions: the unknown name must be reported, and
        // "software" must not be.
        EXPECT_EQ(log.Contains("Renderer \"no-such-driver\" is not one of SDL's"),
                  std::string(asked) == "no-such-driver");
    }
}

TEST_F(WindowTest, TheViewIsLetterboxedAndTheScreenIsItsSize) {
    EXPECT_EQ(window->layout().viewX, 75);
    EXPECT_EQ(window->layout().viewWidth, 450);
    // Screen reports the view, not the 600-point window, so game code never has to allow for the
    // bars.
    EXPECT_EQ(Screen::width(), 450);
    EXPECT_EQ(Screen::height(), 800);
}

TEST_F(WindowTest, PreparingRasterisesWhatTheNextFrameDrawsSoThatItDrawsWithoutRasterising) {
    world->CreateObject("Main Camera")->AddComponent<Camera>();
    // Three different paths, so one rasterisation each makes exactly 3.
    const char* sprites[] = {"Sprites/Battle/coin", "Sprites/UI/Style/logo",
                             "Sprites/UI/Style/pill"};
    float x = -2;
    for (const char* path : sprites) {
        GameObject* o = world->CreateObject(path);
        o->transform().SetPosition({x += 1.5f, 0, 0});
        o->AddComponent<SpriteRenderer>()->SetSprite(path);
    }
    SpriteCache& cache = window->device().sprites();
    // Called once the scene is complete, because only the sprites already in the world can be made
    // ready.
    window->Prepare(*world);
    EXPECT_EQ(cache.rasterisations(), 3);
    EXPECT_EQ(cache.deferredCount(), 0u);
    // If Prepare had used another size than the drawing does, these frames would rasterise again
    // and the count would pass 3.
    Step();
    Step();
    EXPECT_EQ(cache.rasterisations(), 3) << "the frames found every sprite ready";
    EXPECT_EQ(window->lastPrepareMs(), 0) << "no new scene: nothing to prepare";
}

TEST_F(WindowTest, MouseDrivesThePointerAndEscapeIsTheBackKey) {
    // 75 is the width of the left bar, so this is x = 225 in the view. y is measured from the
    // bottom: 800 - 200 = 600.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 75 + 225, 200));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{225, 600}));
    // The bottom left corner of the view, which is the origin of screen coordinates.
    Push(Mouse(SDL_MOUSEMOTION, 75, 800));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE));
    Step();
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{0, 0}));
    EXPECT_TRUE(Input::GetBackKeyDown());
    Step();
    EXPECT_TRUE(Input::GetBackKey()) << "held while the key stays down";
    Push(Mouse(SDL_MOUSEBUTTONUP, 80, 790));
    Push(Key(SDL_KEYUP, SDL_SCANCODE_ESCAPE));
    // The helper builds left-button events, so the button is changed afterwards. It is pushed
    // after the left release in the same frame: were it taken for the pointer, button 0 would read
    // as held again.
    SDL_Event right = Mouse(SDL_MOUSEBUTTONDOWN, 300, 300);
    right.button.button = SDL_BUTTON_RIGHT;
    Push(right);
    Step();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0)) << "only the left button is the pointer";
    EXPECT_FALSE(Input::GetBackKey());
}

TEST_F(WindowTest, LosingFocusPausesTheGameAndHoldsTheSound) {
    std::vector<std::string> log;
    GameObject* o = world->CreateObject("probe");
    o->AddComponent<AppProbe>()->log = &log;
    // The silent backend records what would be heard, which Audio::Recorder() reads below. It is
    // in place before the source starts to play.
    Audio::SetBackend(std::make_unique<SilentAudio>());
    auto* music = o->AddComponent<AudioSource>();
    music->SetClip("Audio/Music/home");
    music->SetLoop(true);
    music->Play();
    // Starts a drag and lets a frame see it, so there is something for the loss of focus to
    // release.
    Input::PointerDown({10, 10});
    Input::BeginFrame();

    // Delivered directly, because NextFrame on a paused window doesn't return to the caller until
    // the game resumes or the window closes.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *world);
    EXPECT_TRUE(window->paused());
    EXPECT_TRUE(Audio::Recorder()->Audible().empty());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a drag does not outlive the focus";
    // Now there are two reasons to be paused. Regaining the focus removes one, and only RESTORED
    // removes the other.
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), *world);
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), *world);
    EXPECT_TRUE(window->paused()) << "still minimised";
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), *world);
    EXPECT_FALSE(window->paused());
    EXPECT_EQ(Audio::Recorder()->Audible(), std::vector<std::string>{"Audio/Music/home"});
    // Four window events give a single pause and a single resume, nested inside the focus change:
    // unfocus comes before pause, resume before focus.
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
    Audio::SetBackend(nullptr);
}

TEST_F(WindowTest, F12WritesTheViewAsAPngInTheDataFolderAndF3ShowsTheOverlay) {
    GameObject* o = world->CreateObject("coin");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetSprite("Sprites/Battle/coin");
    // Pure blue, a colour that neither the gold coin nor the overlay's text should be mistaken for
    // when the pixels are read.
    world->System<Renderer>().background = {0, 0, 1, 1};
    world->CreateObject("Main Camera")->AddComponent<Camera>();

    // Both keys arrive in the same frame, so the overlay is on while the shot is taken and has to
    // be kept out of it.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F3));
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
    Step();
    EXPECT_TRUE(window->overlayVisible());
    const std::string path = window->lastScreenshot();
    ASSERT_FALSE(path.empty());
    EXPECT_EQ(std::filesystem::path(path).parent_path(), dataDir);
    EXPECT_EQ(std::filesystem::path(path).extension(), ".png");

    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr);
    // A PNG may load in various pixel layouts. Converting to 32 bits per pixel lets the lookup
    // below read each pixel as one Uint32.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(shot->w, 450);
    EXPECT_EQ(shot->h, 800);
    // pitch is the length of a row in bytes, padding included; divided by 4 it becomes a step in
    // pixels.
    auto at = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x], shot->format, &r,
                   &g, &b);
        return std::vector<int>{r, g, b};
    };
    // x = 5 would lie on the 75-point left bar if the picture were of the whole window.
    EXPECT_EQ(at(5, 400), (std::vector<int>{0, 0, 255})) << "the background, not a bar";
    // The middle of the 450 x 800 view, where the coin's default position puts it.
    const auto centre = at(225, 400);
    EXPECT_GT(centre[0], 150) << "the gold coin in the middle";
    EXPECT_GT(centre[1], 150);
    EXPECT_EQ(at(30, 30), (std::vector<int>{0, 0, 255})) << "the overlay is not in the shot";
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);

    // Both shots can fall within the same second, and their names must differ all the same.
    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
    Step();
    EXPECT_NE(window->lastScreenshot(), path) << "a second shot does not overwrite the first";
}

TEST_F(WindowTest, AScheduledScreenshotClosesTheWindowAndQuitEndsTheLoop) {
    // The "shots" folder doesn't exist yet, so writing the picture has to create it.
    const std::string path = (dataDir / "shots" / "after.png").string();
    window->ScreenshotAfter(0.05f, path);
    int frames = 0;
    // The closing window is meant to end the loop. The limit of 100 only stops a shot that never
    // comes from hanging the test.
    while (window->NextFrame(*world) && frames < 100) {
        world->Frame(window->deltaTime());
        window->Present(*world);
        ++frames;
    }
    EXPECT_TRUE(std::filesystem::exists(path));
    // Not before its time; counted in run time, since a loaded machine makes frames longer.
    EXPECT_GE(window->runTime(), 0.05);
    EXPECT_GE(frames, 1);
    EXPECT_LT(frames, 100);

    auto other = std::make_unique<World>();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    EXPECT_FALSE(window->NextFrame(*other));
}

// Unfocused, the game stands still but its clock does not: a shot scheduled meanwhile is taken
// (of the world as it stands), and the paused handler keeps running until it closes the window.
TEST_F(WindowTest, AScreenshotScheduledWhileUnfocusedIsStillWrittenAndThePausedHandlerRuns) {
    world->System<Renderer>().background = {0, 1, 0, 1};
    Step();
    const std::string path = (dataDir / "paused.png").string();
    // The time is counted from the window's start, not from this call, so the run time so far is
    // added.
    window->ScreenshotAfter(float(window->runTime()) + 0.3f, path);
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *world);
    const long framesBefore = world->time().frameCount;
    // This one call lasts through the pause: it waits until the shot is due, writes it and returns
    // false, without a world frame in between.
    EXPECT_FALSE(window->NextFrame(*world)) << "the shot closes the window, as asked";
    ASSERT_TRUE(std::filesystem::exists(path)) << "written while unfocused";
    EXPECT_EQ(window->lastScreenshot(), path);
    EXPECT_EQ(world->time().frameCount, framesBefore) << "no frame ran meanwhile";
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 450);
    SDL_FreeSurface(shot);

    // A second window: a handler that closes after a few calls stands for --seconds.
    window.reset();
    WindowSettings s;
    s.width = 600;
    s.height = 800;
    window = Window::Open(s);
    ASSERT_NE(window, nullptr);
    int calls = 0;
    window->SetPausedHandler([&] {
        // Without this Close nothing would end the pause, and NextFrame below would not return.
        if (++calls == 3) window->Close();
    });
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *world);
    EXPECT_FALSE(window->NextFrame(*world));
    EXPECT_EQ(calls, 3);
    // Three calls taking at least 0.2 s means that the paused loop rests between them instead of
    // spinning.
    EXPECT_GE(window->runTime(), 0.2) << "the time paused counts";
}

TEST_F(WindowTest, TypedTextAndEditingKeysGoToTextInputWhichTurnsPlatformInputOnAndOff) {
    TextInput::Reset();
    // SetWanted only records a wish; the window passes it on to SDL during a frame, hence a Step
    // before each check.
    Step();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a field wants it";
    TextInput::SetWanted(true);
    Step();
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The text is UTF-8: "ô" takes two bytes, so these 8 characters are 9 bytes plus the
    // terminator, and must arrive whole.
    SDL_strlcpy(text.text.text, "phi công", sizeof text.text.text);
    window->HandleEvent(text, *world);
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), *world);
    SDL_Event held = Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    // Marks the event as key repeat. Editing wants repeats, so that holding Backspace goes on
    // deleting, whereas a held game key is pressed only once.
    held.key.repeat = 1;
    window->HandleEvent(held, *world);
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), *world);
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_A), *world);  // typed keys come as text
    std::vector<TextInput::Event> events;
    TextInput::TakeEvents(events);
    // Five events went in and four come out: the A key adds none, as its letter would arrive as
    // SDL_TEXTINPUT.
    ASSERT_EQ(events.size(), 4u);
    EXPECT_FALSE(events[0].isKey);
    EXPECT_EQ(events[0].text, "phi công");
    EXPECT_TRUE(events[1].isKey && events[1].key == TextInput::Key::Backspace);
    EXPECT_TRUE(events[2].isKey && events[2].key == TextInput::Key::Backspace);
    EXPECT_TRUE(events[3].isKey && events[3].key == TextInput::Key::Enter);

    TextInput::SetWanted(false);
    Step();
    EXPECT_FALSE(SDL_IsTextInputActive());
    TextInput::Reset();
}

TEST_F(WindowTest, TheFrameStartHandlerRunsBeforeTheInputFrameWithTheFramesDelta) {
    // No frame can have a negative delta, so -1 would show that the handler never ran.
    float seen = -1;
    // The handler keeps a reference to a local variable, which is fine as long as no frame runs
    // after the test body ends.
    window->SetFrameStartHandler([&seen](float dt) {
        seen = dt;
        Input::PointerDown({50, 60});  // as a script delivers it
    });
    Step();
    EXPECT_FLOAT_EQ(seen, window->deltaTime());
    // Had the handler run after the input frame began, the press would appear one frame late.
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "delivered before the frame it belongs to";
}

TEST_F(WindowTest, TheGamesKeysReachInputAndAltEnterOrF11ToggleFullScreenInsteadOfAnEnter) {
    struct Case {
        SDL_Scancode code;
        Input::Key key;
    };
    // The keypad's Enter leads to the same Key as the main one, so game code has a single Enter to
    // ask for.
    const Case cases[] = {
        {SDL_SCANCODE_LEFT, Input::Key::Left},        {SDL_SCANCODE_D, Input::Key::D},
        {SDL_SCANCODE_LSHIFT, Input::Key::LeftShift}, {SDL_SCANCODE_KP_ENTER, Input::Key::Enter},
        {SDL_SCANCODE_SPACE, Input::Key::Space},      {SDL_SCANCODE_TAB, Input::Key::Tab},
        {SDL_SCANCODE_ESCAPE, Input::Key::Escape},
    };
    for (const Case& c : cases) {
        window->HandleEvent(Key(SDL_KEYDOWN, c.code), *world);
        Input::BeginFrame();
        EXPECT_TRUE(Input::GetKeyDown(c.key)) << Input::KeyName(c.key);
        window->HandleEvent(Key(SDL_KEYUP, c.code), *world);
        Input::BeginFrame();
        EXPECT_FALSE(Input::GetKey(c.key)) << Input::KeyName(c.key);
    }

    // Clears what the keys above may have queued, so an empty queue below speaks for Alt+Enter
    // alone.
    TextInput::Reset();
    SDL_Event altEnter = Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN);
    altEnter.key.keysym.mod = KMOD_LALT;
    window->HandleEvent(altEnter, *world);
    Input::BeginFrame();
    EXPECT_TRUE(window->fullscreen());
    EXPECT_FALSE(Input::GetSubmitDown()) << "Alt+Enter is the window's";
    std::vector<TextInput::Event> typed;
    TextInput::TakeEvents(typed);
    EXPECT_TRUE(typed.empty());
    // Full screen is the dummy display's 1024 x 768, the portrait view letterboxed in it.
    while (SDL_PollEvent(&altEnter))
        window->HandleEvent(altEnter, *world);
    // The view takes the full height of 768 and is 768 * 9 / 16 = 432 wide, which leaves 296 on
    // each side.
    EXPECT_EQ(window->layout().viewHeight, 768);
    EXPECT_EQ(window->layout().viewX, (1024 - 432) / 2);
    EXPECT_EQ(window->state().bounds.width, 600) << "what leaving full screen goes back to";

    // The same toggle by the other key. The size is then asked of SDL itself, to show that the
    // real window went back and not just the window's own record.
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_F11), *world);
    EXPECT_FALSE(window->fullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(window->sdlWindow(), &w, &h);
    EXPECT_EQ(w, 600);
    EXPECT_EQ(h, 800);
}

TEST_F(WindowTest, PadsPluggedInAndPulledOutMidGameReachInput) {
    // The dummy video driver never gives the window the keyboard focus, without which SDL
    // holds a pad's events back.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With every controller axis and button present, SDL's controller constants serve directly as
    // indices on the virtual device below.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int device = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(device, 0) << SDL_GetError();
    // The window learns of the pad from the queued event and opens it here.
    // SDL_JoystickFromInstanceID finds only joysticks that are open, so this step has to come
    // first.
    Step();
    EXPECT_EQ(Input::padCount(), 1);
    // Attaching returns a device index, which can change as devices come and go; the instance id
    // stays with this connection.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(device));
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, 1);
    // The far left end of SDL's signed 16-bit range, which must come out as exactly -1.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    // Makes SDL read the virtual device now and turn the new values into events for the next Step.
    SDL_JoystickUpdate();
    Step();
    EXPECT_TRUE(Input::GetPadButtonDown(Input::PadButton::A));
    EXPECT_TRUE(Input::GetSubmitDown());
    EXPECT_TRUE(Input::GetBackKeyDown()) << "Start is the back key";
    EXPECT_EQ(Input::movement(), Vec2(-1, 0));

    // Detached with A, Start and the stick still held, so no release event of the test's own can
    // be what clears them.
    SDL_JoystickDetachVirtual(device);
    Step();
    EXPECT_EQ(Input::padCount(), 0);
    EXPECT_FALSE(Input::GetPadButton(Input::PadButton::A)) << "nothing stays held";
    EXPECT_EQ(Input::movement(), Vec2(0, 0));

    const int again = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(again, 0);
    Step();
    EXPECT_TRUE(Input::IsPadConnected(0)) << "plugged in again, in the place it left";
    SDL_JoystickDetachVirtual(again);
    Step();
    // The hint applies to the whole process, so later tests get SDL's default back.
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(WindowTest, TheCursorHidesWhileTheGameSteersWithThePointer) {
    // The pointer must be down first, as hiding lasts only while it is held.
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 300, 400));
    Step();
    EXPECT_FALSE(window->cursorHidden());
    Input::HidePointerWhileHeld();  // as the ship does once the drag moves it
    // Present alone, without a new frame: this is where the window applies Input's wish to the
    // system cursor.
    window->Present(*world);
    EXPECT_TRUE(window->cursorHidden());
    // No call asks for the cursor back; the release itself ends the hiding.
    Push(Mouse(SDL_MOUSEBUTTONUP, 300, 420));
    Step();
    EXPECT_FALSE(window->cursorHidden());
}

namespace {

// Windows that remember their place: no size of their own, a state file in the data folder.
class RememberedWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResourceFiles::SetRoot(VELMORA_SOURCE_RESOURCES);
        Input::Reset();
    }
    void TearDown() override {
        window.reset();
        Screen::Set(1080, 1920, 96);
    }
    void Open() {
        // Closing a window writes the state file, so the old one must be gone before the new one
        // reads it. Assigning straight over the pointer would open the second window before the
        // first had saved.
        window.reset();
        WindowSettings s;
        s.dataDir = _data.path().string();
        s.statePath = statePath;
        s.gamepads = false;
        window = Window::Open(s);
        ASSERT_NE(window, nullptr);
    }
    // Asks SDL for the real position and size instead of trusting what the window remembers.
    DesktopRect Bounds() const {
        DesktopRect b;
        SDL_GetWindowPosition(window->sdlWindow(), &b.x, &b.y);
        SDL_GetWindowSize(window->sdlWindow(), &b.width, &b.height);
        return b;
    }

    TempFolder _data{"velmora-window-state"};
    const std::string statePath = (_data.path() / "window.json").string();
    std::unique_ptr<Window> window;
};

}  // namespace

TEST_F(RememberedWindowTest, SizePlaceAndFullScreenAreKeptBetweenRuns) {
    // The default height is nine tenths of 768, rounded down to 691, and the width follows as 691
    // * 9 / 16 = 388.7, rounded down to 388.
    Open();
    // The first run: 9:16, most of the dummy display's 768 points, centred on it.
    EXPECT_EQ(Bounds(), (DesktopRect{(1024 - 388) / 2, (768 - 691) / 2, 388, 691}));
    SDL_SetWindowSize(window->sdlWindow(), 360, 640);
    SDL_SetWindowPosition(window->sdlWindow(), 40, 30);
    // Destroying the window is what saves its place, so the file can be read only after this.
    window.reset();
    auto saved = WindowState::Load(statePath);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bounds, (DesktopRect{40, 30, 360, 640}));
    EXPECT_FALSE(saved->fullscreen);

    Open();
    EXPECT_EQ(Bounds(), (DesktopRect{40, 30, 360, 640}));
    // Closed while in full screen: the file must hold the flag together with the windowed bounds,
    // not the display's size in place of them.
    window->SetFullscreen(true);
    window.reset();
    Open();
    EXPECT_TRUE(window->fullscreen());
    window->SetFullscreen(false);
    EXPECT_EQ(Bounds(), (DesktopRect{40, 30, 360, 640})) << "the windowed place, kept under it";
}

TEST_F(RememberedWindowTest,
       AWindowFromABiggerOrAbsentDisplayOpensOnThisOneAndADamagedFileIsIgnored) {
    // Left on a large second display, far right of this 1024 x 768 one.
    ASSERT_TRUE((WindowState{{3000, 200, 1080, 1920}, false}).Save(statePath));
    // The saved window is scaled by 768 / 1920 = 0.4, which makes its width 1080 * 0.4 = 432. Its
    // old x of 3000 is then pulled back to the right edge, and y from 200 to 0, as no height is
    // left over.
    Open();
    const DesktopRect b = Bounds();
    EXPECT_EQ(b.height, 768);
    EXPECT_EQ(b.width, 432) << "shrunk to fit, its shape kept";
    EXPECT_EQ(b.x, 1024 - 432);
    EXPECT_EQ(b.y, 0);

    // Three kinds of damage: JSON that breaks off, valid JSON that isn't an object, and a complete
    // object whose width of 10 is no usable window.
    for (const char* damaged : {"{\"x\": 1, \"y\": 2, \"width\": 300", "[1, 2]",
                                "{\"x\": 1, \"y\": 2, \"width\": 10, \"height\": 600, "
                                "\"fullscreen\": false}"}) {
        // Closed before the file is written, since closing saves the state and would replace the
        // damaged text.
        window.reset();
        {
            // The enclosing braces end the stream's life, so the text is flushed to disk before
            // Open reads it.
            std::ofstream out(statePath, std::ios::trunc);
            out << damaged;
        }
        LogCapture log;
        Open();
        EXPECT_TRUE(log.Contains(statePath)) << damaged;
        EXPECT_EQ(Bounds(), (DesktopRect{(1024 - 388) / 2, (768 - 691) / 2, 388, 691}))
            << "the first run's place: " << damaged;
    }
}

TEST(WindowState, FitInsideKeepsAWindowOnTheDisplayHoldingItsCentre) {
    // The second display stands to the right of the first and begins 200 higher, so negative y
    // values are valid there.
    const std::vector<DesktopRect> displays = {{0, 0, 1920, 1080}, {1920, -200, 1080, 1920}};
    struct Case {
        const char* what;
        DesktopRect window;
        WindowFrame frame;
        DesktopRect fitted;
    };
    // A window belongs to the display that holds its centre: one at 1700 and 400 wide has its
    // centre at 1900, still on the first, and moves to 1920 - 400 = 1520. One too tall is shrunk
    // in proportion: 1080 * 1080 / 1920 = 607.5, cut to 607. In the last row a frame of 30 above
    // the content pushes y from 0 to 30.
    const Case cases[] = {
        {"fits where it is", {100, 100, 540, 960}, {}, {100, 100, 540, 960}},
        {"on the second display", {2000, 0, 540, 960}, {}, {2000, 0, 540, 960}},
        {"half off the first display's edge", {1700, 500, 400, 300}, {}, {1520, 500, 400, 300}},
        {"taller than the first display", {100, 50, 1080, 1920}, {}, {100, 0, 607, 1080}},
        {"on no display: the first", {-5000, -5000, 540, 960}, {}, {0, 0, 540, 960}},
        {"the title bar stays on screen", {10, 0, 540, 960}, {30, 2, 2, 2}, {10, 30, 540, 960}},
    };
    for (const Case& c : cases) {
        WindowState s;
        s.bounds = c.window;
        EXPECT_EQ(s.FitInside(displays, c.frame).bounds, c.fitted) << c.what;
    }
}
