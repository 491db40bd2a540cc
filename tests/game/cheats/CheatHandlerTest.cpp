/*
 * Drives the developer commands end to end: a test sends a command name and a text argument as a
 * JSON message, then reads the result from ManagerData fields, raised events, traced scene loads
 * or the wall clock. The fixture replaces process-wide state (resource root, current preference
 * store, log output, trace observer) in SetUp and undoes it in TearDown. Handler and managers live
 * in the fixture's world and are reached through raw pointers. The last two tests leave the
 * command path and check the start-up decision and the frame rate label.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Application.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/Graphic.h"
#include "framework/CmdReceiver/DesktopCmdSender.h"
#include "framework/CmdReceiver/Message.h"
#include "framework/Scenes/SceneManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/GameTestSupport.h"
#include "game/cheats/CheatHandler.h"
#include "game/cheats/ShowFPS.h"
#include "game/core/GameComponents.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"
#include "game/progress/MyPlayerPrefs.h"
#include "game/screens/home/UIPlay.h"

namespace {

namespace fs = std::filesystem;
using App::GameState;
using App::ManagerData;
using App::MyEventID;
using Cheats::CheatHandler;

// Counts one event and notes the game state at the moment it was raised.
struct EventProbe {
    int count = 0;
    GameState stateSeen = GameState::Home;
    void Hit() {
        ++count;
        stateSeen = ManagerData::Instance()->_gameState;
    }
};

// The shipped content, a fresh preference store, the persistent managers and
// the handler, as a run with developer commands has them.
class CheatHandlerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        // The tests read a private copy of the content, so a change made under the resource root
        // cannot reach the source tree.
        fs::copy(VELMORA_SOURCE_RESOURCES, _resources.path(), fs::copy_options::recursive);
        // The root is process-wide, so the old value is kept for TearDown to put back.
        _previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(_resources.string());
        _store = std::make_unique<Engine::PrefStore>(_data.string());
        Engine::PrefStore::SetCurrent(_store.get());
        Engine::Log::SetStderrEnabled(false);
        // Scene loads are observed through the trace: only lines of kind "scene" are kept, by name
        // and in order. The lambda captures the fixture, so it must be taken out again before the
        // fixture dies.
        _previousTrace = Engine::Trace::SetObserver([this](const nlohmann::json& line) {
            if (line["kind"] == "scene") _scenes.push_back(line["name"]);
        });
        _world = std::make_unique<Engine::World>();
        // As start-up leaves them: the persistent managers and the services, then the handler.
        Engine::GameObject* managers = Engine::Instantiate("Prefabs/Managers");
        ASSERT_NE(managers, nullptr);
        // The open_lv command loads a scene. Without this the managers would go with the old scene
        // and _mgData would point at a destroyed component.
        _world->DontDestroyOnLoad(managers);
        Halvorin::ServiceLocator::Instance().Provide(std::make_shared<Halvorin::SceneManager>());
        _handler = CheatHandler::Create();
        ASSERT_NE(_handler, nullptr);
        _mgData = ManagerData::Instance();
        ASSERT_NE(_mgData, nullptr);
    }
    void TearDown() override {
        // The world goes first, so its components are destroyed while the store, the trace
        // observer and the copied resources are still in place.
        _world.reset();
        Engine::AsyncLoop::Reset();
        Engine::Trace::SetObserver(std::move(_previousTrace));
        Engine::Log::SetStderrEnabled(true);
        // The global pointer is cleared before the store it refers to is deleted, so it does not
        // dangle in between.
        Engine::PrefStore::SetCurrent(nullptr);
        _store.reset();
        Engine::Resources::SetRoot(_previousRoot);
    }

    // As the headless runner hands over a line of the --commands file.
    static void Send(const std::string& cmd, const std::string& data) {
        // The message is serialised to JSON first, so a test also covers the decoding of the
        // command and not just its effect.
        Engine::Application::DeliverCommand(
            Halvorin::Extension::CmdReceiver::Message{cmd, data}.ToJson());
    }

    TempFolder _resources{"velmora-cheats"};
    TempFolder _data{"velmora-cheats-data"};
    std::string _previousRoot;
    std::unique_ptr<Engine::PrefStore> _store;
    Engine::Trace::Observer _previousTrace;
    std::vector<std::string> _scenes;
    std::unique_ptr<Engine::World> _world;
    // Both pointers are borrowed from objects in _world and become invalid once TearDown resets
    // it.
    CheatHandler* _handler = nullptr;
    ManagerData* _mgData = nullptr;
};

// Numbers outside 1 to _maxLevel are clamped, while text that is not one whole int is ignored. So
// "999" opens level 30, but "99999999999", which does not fit an int, changes nothing. Surrounding
// blanks and a single plus sign are accepted.
TEST_F(CheatHandlerTest, OpenLevelClampsToTheLevelsThereAreAndOpensThePreLevelScreen) {
    struct Case {
        std::string data;
        std::optional<int> level;  // none: nothing happens
    };
    const std::vector<Case> cases = {
        {"5", 5},    {"0", 1},     {"-3", 1},           {"999", 30}, {" 7 ", 7},
        {"+8", 8},   {"abc", {}},  {"5.5", {}},         {"", {}},    {"5 5", {}},
        {"+-5", {}}, {"0x10", {}}, {"99999999999", {}},
    };
    _mgData->_maxLevel = 30;
    for (const Case& c : cases) {
        // Level 4 is not an expected result of any case, so an ignored command (still 4) cannot be
        // confused with an accepted one.
        _mgData->_currentLevel = 4;
        _scenes.clear();
        Send("open_lv", c.data);
        EXPECT_EQ(_mgData->_currentLevel, c.level.value_or(4)) << '"' << c.data << '"';
        // An accepted command loads PlayScene exactly once; an ignored one must load no scene at
        // all.
        EXPECT_EQ(_scenes,
                  c.level ? std::vector<std::string>{"PlayScene"} : std::vector<std::string>{})
            << '"' << c.data << '"';
    }
    // The last cases are all ignored ones, so the screen found here was opened by an earlier
    // command, the latest accepted being "+8".
    EXPECT_NE(_world->FindObjectOfType<App::UIPlay>(), nullptr) << "the pre-level screen";
    EXPECT_EQ(_world->Find(CheatHandler::kObjectName), &_handler->gameObject())
        << "the handler survives the scene loads it starts";
}

// Same rule as for levels, with the range 1 to 5: "9" ends at 5, "-1" at 1, and "x" leaves the
// starting wave 2 untouched.
TEST_F(CheatHandlerTest, OpenWaveClampsToTheLevelsWaves) {
    const std::vector<std::pair<std::string, int>> cases = {
        {"3", 3}, {"0", 1}, {"-1", 1}, {"9", 5}, {"x", 2}};
    _mgData->_maxWave = 5;
    for (const auto& [data, wave] : cases) {
        _mgData->_currentWave = 2;
        Send("open_wave", data);
        EXPECT_EQ(_mgData->_currentWave, wave) << data;
    }
}

TEST_F(CheatHandlerTest, AddCoinAndGemChangeTheWalletRefreshTheBarsAndSaveNothing) {
    EventProbe updates;
    App::ManagerEvents::Instance()->AddListener(MyEventID::UpdateAssets, &updates,
                                                &EventProbe::Hit);
    _mgData->_coin = 100;
    _mgData->_gem = 5;
    // The default of -1 makes the later comparison work whether or not the key exists in the
    // store.
    const int savedCoin = _store->GetInt(App::MyPlayerPrefs::_coin, -1);

    Send("add_coin", "abc");
    EXPECT_EQ(_mgData->_coin, 100);
    EXPECT_EQ(updates.count, 0) << "nothing changed, nothing to refresh";
    Send("add_coin", "500");
    EXPECT_EQ(_mgData->_coin, 600);
    EXPECT_EQ(updates.count, 1);
    Send("add_coin", "-200");
    EXPECT_EQ(_mgData->_coin, 400);
    Send("add_gem", "7");
    Send("add_gem", "seven");
    // 5 + 7 = 12; the word "seven" is rejected and adds nothing.
    EXPECT_EQ(_mgData->_gem, 12);
    // Three accepted commands (500, -200 and 7) raised one event each; the two rejected ones
    // raised none.
    EXPECT_EQ(updates.count, 3);
    EXPECT_EQ(_store->GetInt(App::MyPlayerPrefs::_coin, -1), savedCoin) << "not saved";

    // A huge grant stops at the largest amount instead of wrapping round to a debt.
    _mgData->_coin = INT_MAX - 10;
    Send("add_coin", "100");
    EXPECT_EQ(_mgData->_coin, INT_MAX);
}

// The cases build on each other, because each command moves the clock from where the previous one
// left it: 1700000000 + 3600 - 86400 + 1 = 1699917201. Rejected texts repeat the previous value,
// so reordering the rows breaks the expected numbers.
TEST_F(CheatHandlerTest, ClockAddMovesTheWallClockEitherWay) {
    // With the elapsed time frozen at zero, the clock moves only when it is set or a command
    // shifts it, which allows exact comparisons.
    Engine::WallClock::SetElapsedSource([] { return 0.0; });
    Engine::WallClock::Set(1700000000);
    const std::vector<std::pair<std::string, std::int64_t>> cases = {
        {"3600", 1700003600},        {"-86400", 1699917200}, {" +1 ", 1699917201},
        {"abc", 1699917201},         {"1.5", 1699917201},    {"", 1699917201},
        {"-2000000000", -300082799},  // 64 bits: past what an int holds
    };
    for (const auto& [data, now] : cases) {
        Send("clock_add", data);
        EXPECT_EQ(Engine::WallClock::Now(), now) << '"' << data << '"';
    }
    // The clock is shared by the whole process, so the real source is restored for the tests that
    // run afterwards.
    Engine::WallClock::SetElapsedSource(nullptr);
    Engine::WallClock::UseSystemClock();
}

// The probes record the state during the dispatch. If a command changed the state first, stateSeen
// would be Won or Ending instead of Playing. The argument text has no influence on either command.
TEST_F(CheatHandlerTest, WinAndLostRaiseTheirEventBeforeChangingTheState) {
    EventProbe won, defeat;
    App::ManagerEvents::Instance()->AddListener(MyEventID::Won, &won, &EventProbe::Hit);
    App::ManagerEvents::Instance()->AddListener(MyEventID::ShowPopupDefeat, &defeat,
                                                &EventProbe::Hit);
    _mgData->_gameState = GameState::Playing;
    Send("win", "anything");
    EXPECT_EQ(won.count, 1);
    EXPECT_EQ(won.stateSeen, GameState::Playing);
    EXPECT_EQ(_mgData->_gameState, GameState::Won);

    // The win above left the state at Won, so it is set back to give the second command the same
    // starting point.
    _mgData->_gameState = GameState::Playing;
    Send("lost", "");
    EXPECT_EQ(defeat.count, 1);
    EXPECT_EQ(defeat.stateSeen, GameState::Playing);
    EXPECT_EQ(_mgData->_gameState, GameState::Ending);
}

TEST_F(CheatHandlerTest, OneHandlerTakesTheCommandsForAsLongAsItLives) {
    // A second Create hands back the live handler instead of adding another, which would apply
    // each command twice.
    EXPECT_EQ(CheatHandler::Create(), _handler);
    EXPECT_TRUE(_handler->gameObject().IsPersistent());
    _mgData->_coin = 0;
    _handler->AddCoin();  // the editor-button form
    EXPECT_EQ(_mgData->_coin, 10000);

    _world->Destroy(&_handler->gameObject());
    // Destroy takes effect during a frame, so one has to run before the handler is really gone.
    GameTest::RunFrames(*_world, 1);
    Send("add_coin", "5");
    EXPECT_EQ(_mgData->_coin, 10000) << "a destroyed handler takes no commands";
}

TEST_F(CheatHandlerTest, OnlyRunsThatAskForDeveloperCommandsTakeThem) {
    using Options = CheatHandler::StartOptions;
    // The options are, in order: headless, --commands given, --dev-commands given. A headless run
    // needs the second, a windowed run the third. The socket is expected only for a window with
    // --dev-commands, even in a build where kAlways makes each row wanted.
    struct Case {
        std::string label;
        Options options;
        bool wanted;
        bool socket;
    };
#if defined(VELMORA_DEV_COMMANDS) && VELMORA_DEV_COMMANDS
    constexpr bool kAlways = true;
#else
    constexpr bool kAlways = false;
#endif
    const std::vector<Case> cases = {
        {"headless with --commands", {true, true, false}, true, false},
        {"headless without", {true, false, false}, kAlways, false},
        {"headless with --dev-commands only", {true, false, true}, kAlways, false},
        {"window with --dev-commands", {false, false, true}, true, true},
        {"window with --commands only", {false, true, false}, kAlways, false},
        {"window without", {false, false, false}, kAlways, false},
    };
    using Halvorin::Extension::CmdReceiver::DesktopCmdSender;
    for (const Case& c : cases) {
        // The sender's settings are static. Without this reset, the socket opened for one row
        // would still show in the next.
        DesktopCmdSender::Configure({});
        EXPECT_EQ(CheatHandler::IsWanted(c.options), c.wanted) << c.label;
        // The fixture has already created the handler, so a wanted start returns that same one.
        EXPECT_EQ(CheatHandler::StartIfWanted(c.options), c.wanted ? _handler : nullptr) << c.label;
        EXPECT_EQ(DesktopCmdSender::CurrentSettings().socket, c.socket) << c.label;
    }
    DesktopCmdSender::Configure({});
}

TEST_F(CheatHandlerTest, TheFrameRateLabelTurnsRedBelowThirtyFramesPerSecond) {
    Engine::GameObject* label = _world->CreateObject("FPS");
    auto* text = label->AddComponent<Engine::Text>();
    label->AddComponent<App::ShowFPS>();
    // Cuts off the prefix and parses the rest; std::stoi throws if no number follows, which fails
    // the test.
    const auto shown = [&] { return std::stoi(text->text().substr(std::string("FPS: ").size())); };

    // 200 frames at 1/60 s are about 3.3 seconds, enough for the reading to settle. The bounds
    // leave room for rounding up to 61.
    GameTest::RunFrames(*_world, 200, 1.0f / 60);
    EXPECT_EQ(text->text().rfind("FPS: ", 0), 0u) << text->text();
    EXPECT_GE(shown(), 60);
    EXPECT_LE(shown(), 61);
    EXPECT_EQ(text->color(), (Engine::Color{0, 1, 0, 1}));

    // The same number of frames at 1/20 s covers 10 seconds, so the earlier 60 no longer weighs on
    // the reading.
    GameTest::RunFrames(*_world, 200, 1.0f / 20);
    EXPECT_GE(shown(), 20);
    EXPECT_LE(shown(), 21);
    EXPECT_EQ(text->color(), (Engine::Color{1, 0, 0, 1}));

    // Paused, there is no frame time to measure: the label stays as it was.
    const std::string before = text->text();
    _world->time().timeScale = 0;
    // These frames are shorter than the ones before the pause, so a label that still measured
    // could drift away from about 20.
    GameTest::RunFrames(*_world, 5, 1.0f / 60);
    EXPECT_EQ(text->text(), before);
}

}  // namespace
