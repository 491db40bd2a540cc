#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/audio/AudioSource.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextInput.h"

using namespace Engine;

TEST(WindowLayout, APortraitViewCentredInAnyOutput) {
    struct Case {
        int ww, wh, ow, oh;
        int x, y, w, h;
    };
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
    EXPECT_FLOAT_EQ(pacer.Begin(10.0), float(p));
    EXPECT_NEAR(pacer.WaitTime(10.0 + 0.004), p - 0.004, 1e-9);
    // Jittery arrival around the period reads as the period.
    EXPECT_FLOAT_EQ(pacer.Begin(10.0 + p + 0.002), float(p));
    EXPECT_FLOAT_EQ(pacer.Begin(10.0 + 2 * p - 0.001), float(p));
    // The grid holds: the next frame is due at 10 + 3p, not 3p after a late start.
    EXPECT_NEAR(pacer.WaitTime(10.0 + 2 * p), p, 1e-9);
    // A real hitch is reported as it is, a stall is clamped, and no burst follows it.
    const double hitch = 10.0 + 2 * p + 0.05;
    EXPECT_NEAR(pacer.Begin(hitch), 0.051, 1e-6) << "since the previous start";
    EXPECT_NEAR(pacer.WaitTime(hitch), p, 1e-9) << "a new grid from the late frame";
    EXPECT_FLOAT_EQ(pacer.Begin(20.0), FramePacer::kMaxDelta);
    EXPECT_NEAR(pacer.WaitTime(20.0), p, 1e-9);
    // Back from a pause: one period, whatever the wall clock did.
    pacer.Reset();
    EXPECT_EQ(pacer.WaitTime(500), 0);
    EXPECT_FLOAT_EQ(pacer.Begin(500), float(p));
}

namespace {

// Records application events in order.
struct AppProbe : Component {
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
        ASSERT_NE(window, nullptr);
        world = std::make_unique<World>();
    }
    void TearDown() override {
        world.reset();
        window.reset();
        Input::Reset();
        Screen::Set(1080, 1920, 96);
    }
    void Push(SDL_Event e) { SDL_PushEvent(&e); }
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
    void Step() {
        ASSERT_TRUE(window->NextFrame(*world));
        world->Frame(window->deltaTime());
        window->Present(*world);
    }

    TempFolder _data{"velmora-window"};
    const std::filesystem::path dataDir = _data.path();
    std::unique_ptr<Window> window;
    std::unique_ptr<World> world;
};

}  // namespace

TEST_F(WindowTest, TheViewIsLetterboxedAndTheScreenIsItsSize) {
    EXPECT_EQ(window->layout().viewX, 75);
    EXPECT_EQ(window->layout().viewWidth, 450);
    EXPECT_EQ(Screen::width(), 450);
    EXPECT_EQ(Screen::height(), 800);
}

TEST_F(WindowTest, MouseDrivesThePointerAndEscapeIsTheBackKey) {
    Push(Mouse(SDL_MOUSEBUTTONDOWN, 75 + 225, 200));
    Step();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), (Vec2{225, 600}));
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
    Audio::SetBackend(std::make_unique<SilentAudio>());
    auto* music = o->AddComponent<AudioSource>();
    music->SetClip("Audio/Music/home");
    music->SetLoop(true);
    music->Play();
    Input::PointerDown({10, 10});
    Input::BeginFrame();

    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *world);
    EXPECT_TRUE(window->paused());
    EXPECT_TRUE(Audio::Recorder()->Audible().empty());
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButton(0)) << "a drag does not outlive the focus";
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_MINIMIZED), *world);
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), *world);
    EXPECT_TRUE(window->paused()) << "still minimised";
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_RESTORED), *world);
    EXPECT_FALSE(window->paused());
    EXPECT_EQ(Audio::Recorder()->Audible(), std::vector<std::string>{"Audio/Music/home"});
    EXPECT_EQ(log, (std::vector<std::string>{"unfocus", "pause", "resume", "focus"}));
    Audio::SetBackend(nullptr);
}

TEST_F(WindowTest, F12WritesTheViewAsAPngInTheDataFolderAndF3ShowsTheOverlay) {
    GameObject* o = world->CreateObject("coin");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    sprite->SetSprite("Sprites/Battle/coin");
    world->System<Renderer>().background = {0, 0, 1, 1};
    world->CreateObject("Main Camera")->AddComponent<Camera>();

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
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(shot->w, 450);
    EXPECT_EQ(shot->h, 800);
    auto at = [&](int x, int y) {
        Uint8 r, g, b;
        SDL_GetRGB(static_cast<Uint32*>(shot->pixels)[y * shot->pitch / 4 + x], shot->format, &r,
                   &g, &b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(at(5, 400), (std::vector<int>{0, 0, 255})) << "the background, not a bar";
    const auto centre = at(225, 400);
    EXPECT_GT(centre[0], 150) << "the gold coin in the middle";
    EXPECT_GT(centre[1], 150);
    EXPECT_EQ(at(30, 30), (std::vector<int>{0, 0, 255})) << "the overlay is not in the shot";
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);

    Push(Key(SDL_KEYDOWN, SDL_SCANCODE_F12));
    Step();
    EXPECT_NE(window->lastScreenshot(), path) << "a second shot does not overwrite the first";
}

TEST_F(WindowTest, AScheduledScreenshotClosesTheWindowAndQuitEndsTheLoop) {
    const std::string path = (dataDir / "shots" / "after.png").string();
    window->ScreenshotAfter(0.05f, path);
    int frames = 0;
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
    window->ScreenshotAfter(float(window->runTime()) + 0.3f, path);
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *world);
    const long framesBefore = world->time().frameCount;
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
        if (++calls == 3) window->Close();
    });
    window->HandleEvent(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), *world);
    EXPECT_FALSE(window->NextFrame(*world));
    EXPECT_EQ(calls, 3);
    EXPECT_GE(window->runTime(), 0.2) << "the time paused counts";
}

TEST_F(WindowTest, TypedTextAndEditingKeysGoToTextInputWhichTurnsPlatformInputOnAndOff) {
    TextInput::Reset();
    Step();
    EXPECT_FALSE(SDL_IsTextInputActive()) << "off until a field wants it";
    TextInput::SetWanted(true);
    Step();
    EXPECT_TRUE(SDL_IsTextInputActive());

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    SDL_strlcpy(text.text.text, "phi công", sizeof text.text.text);
    window->HandleEvent(text, *world);
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), *world);
    SDL_Event held = Key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE);
    held.key.repeat = 1;
    window->HandleEvent(held, *world);
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), *world);
    window->HandleEvent(Key(SDL_KEYDOWN, SDL_SCANCODE_A), *world);  // typed keys come as text
    std::vector<TextInput::Event> events;
    TextInput::TakeEvents(events);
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
    float seen = -1;
    window->SetFrameStartHandler([&seen](float dt) {
        seen = dt;
        Input::PointerDown({50, 60});  // as a script delivers it
    });
    Step();
    EXPECT_FLOAT_EQ(seen, window->deltaTime());
    EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "delivered before the frame it belongs to";
}
