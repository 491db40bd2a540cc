/*
 * Runs the scene manager, the blocking dialog, the transition curtain and the safe-area layer in a
 * real world fed from a temporary resources folder. SetUp registers the component types and copies
 * in the framework's templates before it creates the world. A test then starts an operation, steps
 * frames part of the way, looks at root objects, curtain alpha or pointer hits, and runs the task
 * to its end. Screen size, safe area and the async loop are shared by the process, so TearDown
 * resets them after the world is gone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/TempResources.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/content/Template.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/Scenes/BlockDialog.h"
#include "framework/Scenes/SafeAreaLayer.h"
#include "framework/Scenes/SceneManager.h"
#include "framework/Scenes/TransitionLayer.h"
#include "framework/Services/ArgumentMissingError.h"
#include "framework/Services/FrameworkComponents.h"

namespace {

namespace fs = std::filesystem;
using namespace Halvorin;

// Sixty steps make one second, so Frames(30) is half a second of world time.
constexpr float kFrame = 1.0f / 60;

// Stands in for a scene's screen controller.
struct HomeScreen : Engine::Component {};

// A resources root in a temporary folder holding the framework's own templates and the test's
// scenes, with a world to run them in.
class OverlayTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes before any scene is read, because scene files refer to components by
        // name, such as "HomeScreen".
        Engine::RegisterEngineComponents();
        RegisterFrameworkComponents();
        Engine::ComponentRegistry::Register<HomeScreen>("HomeScreen");
        fs::copy(fs::path(VELMORA_SOURCE_RESOURCES) / "Halvorin", _resources.root() / "Halvorin",
                 fs::copy_options::recursive);
        _world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        _world.reset();
        Engine::AsyncLoop::Reset();
        // The safe-area tests change both values. Later tests rely on this size too, as
        // PointerBlocked aims at its centre.
        Engine::Screen::Set(1080, 1920, 96);
        Engine::Screen::SetSafeArea({0, 0, 1080, 1920});
    }

    void Write(const std::string& relative, const std::string& content) {
        _resources.Write(relative, content);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i)
            _world->Frame(kFrame);
    }
    // Steps the world until the task finishes, for at most 600 frames or ten seconds, so a task
    // that hangs fails the test instead of looping without end. The ASSERT returns from this
    // helper only, not from the test that called it.
    template <class T>
    void RunUntilDone(const Engine::Task<T>& task, int limit = 600) {
        for (int i = 0; i < limit && !task.IsDone(); ++i)
            _world->Frame(kFrame);
        ASSERT_TRUE(task.IsDone());
    }
    int Count(const std::string& name) const {
        int n = 0;
        // Adds 1 for each match. Objects already marked for destruction are passed over, even if
        // they are still listed among the roots.
        for (const Engine::GameObject* o : _world->Roots())
            n += o->name() == name && !o->IsDestroyRequested();
        return n;
    }
    // The error a finished task failed with, as text ("" when it did not fail).
    template <class T>
    static std::string ErrorOf(const Engine::Task<T>& task) {
        try {
            // Result() throws the task's stored error again, which is how its text is obtained.
            task.Result();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
    bool PointerBlocked() {
        // Half of 1080 by 1920, so an overlay that fills the screen is hit here.
        return _world->System<Engine::UISystem>().Raycast({540, 960}) != nullptr;
    }

    // Declared before the world, so the folder exists for as long as the world does.
    TempResources _resources{"velmora-overlay"};
    std::unique_ptr<Engine::World> _world;
};

TEST_F(OverlayTest, LoadSceneAnswersTheScreenOfTheNewScene) {
    Write("Scenes/Home.json", R"({"name": "Home", "objects": [
        {"name": "Backdrop"}, {"name": "UIHome", "components": [{"type": "HomeScreen"}]}]})");
    // The old scene already has a HomeScreen, so a search made before the change would find the
    // wrong one.
    _world->CreateObject("Old")->AddComponent<HomeScreen>();
    SceneManager manager;
    auto load = manager.LoadScene<HomeScreen>("Home");
    RunUntilDone(load);
    Engine::Handle<HomeScreen> home = load.Result();
    // Stops the test when the handle is empty, since the next line goes through it.
    ASSERT_TRUE(home);
    EXPECT_EQ(home->gameObject().name(), "UIHome") << "the new scene's, not the old one";
    EXPECT_EQ(Count("Old"), 0);
}

TEST_F(OverlayTest, LoadSceneFailsCleanlyWhenTheSceneLacksTheScreenOrDoesNotExist) {
    Write("Scenes/Plain.json", R"({"name": "Plain", "objects": [{"name": "Backdrop"}]})");
    SceneManager manager;
    Engine::LogCapture log;
    auto load = manager.LoadScene<HomeScreen>("Plain");
    RunUntilDone(load);
    // Without this stop, a load that succeeded would skip the catch block, and its checks would
    // pass unrun.
    ASSERT_TRUE(load.IsFaulted());
    try {
        load.Result();
    } catch (const ArgumentMissingError& e) {
        EXPECT_EQ(e.ParamName(), "sceneName");
        EXPECT_NE(std::string(e.what()).find("\"Plain\" holds no active HomeScreen"),
                  std::string::npos)
            << e.what();
    }
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Plain") << "the scene change has happened";
    EXPECT_EQ(Count("Backdrop"), 1);

    auto missing = manager.LoadScene<HomeScreen>("Nowhere");
    RunUntilDone(missing);
    EXPECT_NE(ErrorOf(missing).find("\"Nowhere\""), std::string::npos) << ErrorOf(missing);
    // A scene that does not exist fails before anything is replaced, so the active scene stays as
    // it was.
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Plain");
}

TEST_F(OverlayTest, BlockHoldsTheDialogUpForTheOperationAndRemovesItHoweverItEnds) {
    struct Case {
        std::string label;
        bool fails;
    };
    for (const Case& c : {Case{"succeeds", false}, Case{"fails", true}}) {
        // The test decides when this operation ends, which lets it look at the dialog while the
        // operation is still running.
        Engine::CompletionSource<int> operation;
        auto blocked = BlockDialog::Block([&] { return operation.Task(); });
        Frames(1);
        EXPECT_EQ(Count("BlockDialog"), 1) << c.label;
        EXPECT_TRUE(PointerBlocked()) << c.label << ": the dialog takes the pointer";
        if (c.fails) {
            operation.SetException(std::make_exception_ptr(std::runtime_error("no fill")));
        } else {
            operation.SetResult(7);
        }
        RunUntilDone(blocked);
        Frames(1);
        EXPECT_EQ(Count("BlockDialog"), 0) << c.label << ": no dialog is left behind";
        EXPECT_FALSE(PointerBlocked()) << c.label;
        if (c.fails) {
            // The operation's own error reaches the caller unchanged, after the dialog has gone.
            EXPECT_EQ(ErrorOf(blocked), "no fill");
        } else {
            EXPECT_EQ(blocked.Result(), 7);
        }
    }

    // The plain form answers directly, and hides on an error too.
    EXPECT_EQ(BlockDialog::Block([&] { return Count("BlockDialog"); }), 1);
    // The lambda does nothing but throw, so without `-> int` its return type would be void.
    EXPECT_THROW(BlockDialog::Block([]() -> int { throw std::runtime_error("broken"); }),
                 std::runtime_error);
    Frames(1);
    EXPECT_EQ(Count("BlockDialog"), 0);
}

TEST_F(OverlayTest, TheCurtainCoversAndUncoversAsOneSharedPersistentLayer) {
    TransitionLayer& layer = TransitionLayer::GetInstance();
    // Both calls must give the same address: there is one layer, not one for each caller.
    EXPECT_EQ(&TransitionLayer::GetInstance(), &layer);
    EXPECT_TRUE(layer.gameObject().IsPersistent());
    Engine::Image* curtain = layer._image.Get();
    ASSERT_NE(curtain, nullptr);
    EXPECT_EQ(curtain->alpha(), 0.0f);
    EXPECT_FALSE(curtain->gameObject().activeSelf());

    auto cover = TransitionLayer::FadeIn(0.5f);
    // Switched on within the FadeIn call itself, before any frame has run.
    EXPECT_TRUE(curtain->gameObject().activeSelf());
    // 15 frames are 0.25 s, about half of the 0.5 s fade, so alpha lies strictly between its ends.
    Frames(15);
    EXPECT_GT(curtain->alpha(), 0.0f);
    EXPECT_LT(curtain->alpha(), 1.0f);
    EXPECT_FALSE(cover.IsDone());
    RunUntilDone(cover);
    // Throws if the fade ended with an error, which IsDone() alone would not reveal.
    cover.Result();
    EXPECT_EQ(curtain->alpha(), 1.0f);
    EXPECT_TRUE(PointerBlocked());

    auto uncover = TransitionLayer::FadeOut(0.5f);
    RunUntilDone(uncover);
    uncover.Result();
    EXPECT_EQ(curtain->alpha(), 0.0f);
    // Switched off as well as transparent, and the pointer gets through again.
    EXPECT_FALSE(curtain->gameObject().activeSelf());
    EXPECT_FALSE(PointerBlocked());
}

TEST_F(OverlayTest, AFadeStoppedByANewerFadeFailsAndTheNewerOneTakesOverFromWhereItWas) {
    Engine::Image* curtain = TransitionLayer::GetInstance()._image.Get();
    auto cover = TransitionLayer::FadeIn(1.0f);
    // Half a second into a one-second fade, which leaves it clearly unfinished.
    Frames(30);
    const float reached = curtain->alpha();
    ASSERT_GT(reached, 0.0f);
    ASSERT_LT(reached, 1.0f);

    // Starting this fade stops the running one, whose task fails with FadeStopped within a frame.
    // Code that awaits a fade must therefore expect that error when another fade can begin.
    auto uncover = TransitionLayer::FadeOut(0.5f);
    Frames(1);
    ASSERT_TRUE(cover.IsDone());
    EXPECT_TRUE(cover.IsFaulted());
    EXPECT_THROW(cover.Result(), TransitionLayer::FadeStopped);
    EXPECT_LT(curtain->alpha(), reached) << "going down from where the stopped fade was";
    RunUntilDone(uncover);
    uncover.Result();
    EXPECT_EQ(curtain->alpha(), 0.0f);
    EXPECT_FALSE(curtain->gameObject().activeSelf());
    // One second, longer than the half second the stopped fade had left, so it would show if it
    // were still running.
    Frames(60);
    EXPECT_EQ(curtain->alpha(), 0.0f) << "the stopped fade never comes back";
}

TEST_F(OverlayTest, FadeRunsTheOperationUnderTheCurtainAndUncoversEvenWhenItFails) {
    Engine::Image* curtain = TransitionLayer::GetInstance()._image.Get();
    // No alpha has this value, so the check below fails if the operation never runs.
    float alphaDuringOperation = -1;
    // The captures live in the lambda object and not in the coroutine's frame; both are used
    // before the first co_await.
    auto fade = TransitionLayer::Fade(0.25f, [&]() -> Engine::Task<int> {
        alphaDuringOperation = curtain->alpha();
        // Six frames at this step, so the curtain has to stay closed over several frames.
        co_await Engine::DelayScaled(0.1);
        co_return 42;
    });
    RunUntilDone(fade);
    EXPECT_EQ(fade.Result(), 42);
    // Exactly 1, so the operation starts only when the curtain is fully closed.
    EXPECT_EQ(alphaDuringOperation, 1.0f);
    EXPECT_FALSE(curtain->gameObject().activeSelf());

    // Throws after a wait, so the error arrives through the task and not from the call that starts
    // it.
    auto failing = TransitionLayer::Fade(0.25f, []() -> Engine::Task<void> {
        co_await Engine::DelayScaled(0.1);
        throw std::runtime_error("level missing");
    });
    RunUntilDone(failing);
    EXPECT_EQ(ErrorOf(failing), "level missing");
    EXPECT_EQ(curtain->alpha(), 0.0f);
    EXPECT_FALSE(curtain->gameObject().activeSelf()) << "uncovered after the failure";
}

TEST_F(OverlayTest, SafeAreaBecomesThePanelsAnchors) {
    struct Case {
        std::string label;
        Engine::Rect safeArea;
        bool mirror, conformX, conformY;
        Engine::Vec2 min, max;
    };
    // An anchor is an edge of the safe area divided by the screen size: y 100 with height 1700
    // gives 100/1920 and 1800/1920. Mirroring repeats an inset on the opposite side, so 40 on the
    // left also takes 40 from the right, giving 1040/1080; without it the right edge stays at 1.
    // An axis that is not conformed keeps 0 to 1, whatever its insets.
    const std::vector<Case> cases = {
        {"notch and home bar",
         {0, 100, 1080, 1700},
         false,
         true,
         true,
         {0, 100.0f / 1920},
         {1, 1800.0f / 1920}},
        {"left inset mirrored",
         {40, 0, 1040, 1920},
         true,
         true,
         true,
         {40.0f / 1080, 0},
         {1040.0f / 1080, 1}},
        {"left inset as it is", {40, 0, 1040, 1920}, false, true, true, {40.0f / 1080, 0}, {1, 1}},
        {"only vertical",
         {40, 100, 1000, 1700},
         false,
         false,
         true,
         {0, 100.0f / 1920},
         {1, 1800.0f / 1920}},
        {"only horizontal",
         {40, 100, 1000, 1700},
         false,
         true,
         false,
         {40.0f / 1080, 0},
         {1040.0f / 1080, 1}},
    };
    for (const Case& c : cases) {
        Engine::Screen::Set(1080, 1920, 96);
        Engine::Screen::SetSafeArea(c.safeArea);
        // Created unrealized so that the flags below are set before the layer first acts on them.
        Engine::GameObject* panel = _world->CreateUnrealized("Panel", nullptr, true);
        auto* rect = panel->AddComponent<Engine::RectTransform>();
        auto* layer = panel->AddComponent<SafeAreaLayer>();
        layer->_mirrorEnabled = c.mirror;
        layer->_conformX = c.conformX;
        layer->_conformY = c.conformY;
        // The anchors are checked straight after this call, so they must be applied during it,
        // without a frame.
        _world->Realize(panel);
        EXPECT_FLOAT_EQ(rect->anchorMin().x, c.min.x) << c.label;
        EXPECT_FLOAT_EQ(rect->anchorMin().y, c.min.y) << c.label;
        EXPECT_FLOAT_EQ(rect->anchorMax().x, c.max.x) << c.label;
        EXPECT_FLOAT_EQ(rect->anchorMax().y, c.max.y) << c.label;
        // Removed so that the next case's change of screen meets no panel left from this one.
        _world->DestroyImmediate(panel);
    }
}

TEST_F(OverlayTest, SafeAreaIsAppliedAgainOnlyWhenTheScreenChanges) {
    Engine::Screen::Set(1080, 1920, 96);
    Engine::Screen::SetSafeArea({0, 100, 1080, 1700});
    Engine::GameObject* panel = _world->CreateUnrealized("Panel", nullptr, true);
    auto* rect = panel->AddComponent<Engine::RectTransform>();
    // Logging gives a line for each time the area is applied, so the line count shows how often
    // that happened.
    panel->AddComponent<SafeAreaLayer>()->_logEnabled = true;
    // Starts before Realize, which is when the first line is written.
    Engine::LogCapture log;
    _world->Realize(panel);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].message,
              "New safe area applied to Panel: x=0, y=100, w=1080, h=1700 on full extents "
              "w=1080, h=1920");

    // Same screen: left alone, even if something else moved the anchors.
    rect->SetAnchors({0, 0}, {1, 1});
    Frames(2);
    // Fitting again would have put this back to 100/1920, about 0.052.
    EXPECT_EQ(rect->anchorMin().y, 0.0f);
    EXPECT_EQ(log.Lines().size(), 1u);

    // Turned to landscape: fitted again.
    Engine::Screen::Set(1920, 1080, 96);
    Engine::Screen::SetSafeArea({100, 0, 1700, 1080});
    Frames(1);
    // Divided by the new width of 1920: the left edge is 100 and the right edge 100 + 1700 = 1800.
    EXPECT_FLOAT_EQ(rect->anchorMin().x, 100.0f / 1920);
    EXPECT_FLOAT_EQ(rect->anchorMax().x, 1800.0f / 1920);
    // One more line for the turn, and none for the two unchanged frames before it.
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_F(OverlayTest, SafeAreaWithoutAPanelSaysSoAndRemovesItsObject) {
    Engine::LogCapture log;
    Engine::GameObject* object = _world->CreateUnrealized("Header", nullptr, true);
    // No RectTransform is added, so there are no anchors to set. The layer logs this as an error
    // and has the whole object destroyed, not just itself.
    object->AddComponent<SafeAreaLayer>();
    _world->Realize(object);
    Frames(1);
    EXPECT_EQ(Count("Header"), 0);
    // Stops the test on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(log.Lines()[0].message, "Cannot apply safe area - no RectTransform found on Header");
}

}  // namespace
