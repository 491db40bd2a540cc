/*
 * Boots the game from a temporary data folder, through the splash scene to the scene after it, and
 * checks which steps ran, in what order and when. The fixture observes the engine's trace and
 * collects boot and scene lines as they arrive; the tests compare those lists with what they
 * expect. A test adjusts the settings or the platform first, then Start puts store, services and
 * world in place, in that order, and runs the boot. Much of this is process-wide state, so
 * TearDown undoes it before the next test.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
#include "common/TempFolder.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Scenes.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/Input.h"
#include "engine/store/PrefStore.h"
#include "framework/Platform/IPlatformImpl.h"
#include "framework/Platform/Platform.h"
#include "framework/Scenes/ISceneManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/BootSupport.h"
#include "game/ads/IMultiAdsManager.h"
#include "game/core/GameComponents.h"
#include "game/progress/ManagerData.h"
#include "game/screens/battle/UIGamePlay.h"
#include "game/screens/boot/LoadSceneHelper.h"
#include "game/screens/boot/ManagerScenes.h"
#include "game/screens/boot/UISplashScene.h"
#include "game/tracking/IFirebaseAnalytics.h"

using namespace App;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// A platform whose tracking request fails, as a broken device service might.
struct FailingPlatform final : Halvorin::Internal::IPlatformImpl {
    std::string GetVersionCode() override { return "1"; }
    Engine::Task<void> RequestTrackingAuthorization() override {
        return Engine::FromException<void>(
            std::make_exception_ptr(std::runtime_error("denied by the device")));
    }
    void OpenUrl(const std::string&) override {}
};

// A player's device: a data folder with its store and the local stand-ins of the outside
// services over it (their behaviour per test), and the boot's trace lines.
class Boot : public ::testing::Test {
protected:
    // One boot trace line. The two flags tell only that the key was present, whatever its value,
    // and rt is in seconds, 0 when the line carries none.
    struct Line {
        std::string name;
        double rt;
        bool failed;
        bool skipped;
    };

    void SetUp() override {
        Engine::RegisterEngineComponents();
        RegisterGameComponents();
        GameTest::UseSourceResources();
        Engine::Log::SetStderrEnabled(false);
        Engine::AsyncLoop::Reset();
        Engine::Input::Reset();
        settings._dataDir = folder.string();
        // With a key the attribution step runs; the failure test clears it to have the step
        // skipped.
        settings._attributionDevKey = "TestDevKey0123456789a";
        // The callback holds this, so it must not outlive the fixture; TearDown puts back the
        // observer it replaced.
        _previous = Engine::Trace::SetObserver([this](const nlohmann::json& l) {
            if (l.value("kind", "") == "boot")
                boot.push_back({l.value("name", ""), l.value("rt", 0.0), l.contains("failed"),
                                l.contains("skipped")});
            if (l.value("kind", "") == "scene") scenes.push_back(l.value("name", ""));
        });
    }
    void TearDown() override {
        // The world goes first, while the store and services its objects may still reach are in
        // place.
        world.reset();
        Engine::AsyncLoop::Reset();
        // The current store is a raw pointer, so it is cleared before the object behind it is
        // freed.
        Engine::PrefStore::SetCurrent(nullptr);
        store.reset();
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        Halvorin::Platform::SetImpl(nullptr);
        Engine::Trace::SetObserver(std::move(_previous));
        Engine::Log::SetStderrEnabled(true);
        UISplashScene::Configure({});
    }

    // Starts the program's way, with `saved` already in the store.
    bool Start(const std::string& firstScene = "", int savedLevel = 0) {
        store = std::make_unique<Engine::PrefStore>(folder.string());
        // Zero writes nothing, which leaves the store as a new player's. The level has to be there
        // before the boot, which picks the first scene by it.
        if (savedLevel) store->SetInt("level", savedLevel);
        Engine::PrefStore::SetCurrent(store.get());
        Halvorin::LocalServices::Install(settings);
        world = std::make_unique<Engine::World>();
        return GameTest::BootInto(*world, firstScene, 20);
    }
    std::vector<std::string> Steps() const {
        std::vector<std::string> out;
        for (const auto& l : boot)
            out.push_back(l.name);
        return out;
    }
    // Gives the first line of that name, or null if the step left none. The pointer aims into boot
    // and can dangle once another line is added, so look steps up after Start has returned.
    const Line* Step(const std::string& name) const {
        for (const auto& l : boot) {
            if (l.name == name) return &l;
        }
        return nullptr;
    }

    TempFolder folder{"velmora-boot"};
    Halvorin::LocalServiceSettings settings;
    std::unique_ptr<Engine::PrefStore> store;
    std::unique_ptr<Engine::World> world;
    std::vector<Line> boot;
    std::vector<std::string> scenes;

private:
    Engine::Trace::Observer _previous;
};

}  // namespace

TEST_F(Boot, ANewPlayerGoesStraightIntoLevelOneWithAFreeReviveAfterEveryServiceIsRegistered) {
    Engine::LogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_THAT(scenes, ElementsAre("Splash", "Level1"));
    // The list is exact, order included: a boot step that is added, dropped or moved has to be
    // changed here too.
    EXPECT_THAT(Steps(),
                ElementsAre("tracking authorization", "log manager", "firebase analytics",
                            "attribution analytics", "multi analytics", "remote config",
                            "event tracking", "scene manager", "ads policy", "analytics started",
                            "log started", "remote config started", "ads policy started",
                            "IMultiAdsManager", "IFirebaseAnalytics", "ILogManager",
                            "IAnalyticsManager", "IRemoteConfigManager", "ISceneManager",
                            "managers", "developer commands", "first scene"));
    auto& locator = Halvorin::ServiceLocator::Instance();
    EXPECT_NO_THROW(locator.Resolve<IMultiAdsManager>());
    EXPECT_NO_THROW(locator.Resolve<IFirebaseAnalytics>());
    EXPECT_NO_THROW(locator.Resolve<Halvorin::ISceneManager>());
    ASSERT_NE(ManagerData::Instance(), nullptr);
    EXPECT_TRUE(ManagerData::Instance()->gameObject().IsPersistent());
    EXPECT_NE(ManagerScenes::Instance(), nullptr);
    GameTest::RunFrames(*world, 2);
    const UIGamePlay* hud = world->FindObjectOfType<UIGamePlay>();
    ASSERT_NE(hud, nullptr);
    EXPECT_TRUE(hud->IsFreeRevive);
    EXPECT_FALSE(Engine::Input::multiTouchEnabled());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(Boot, APlayerWhoHasWonALevelStartsAtHome) {
    ASSERT_TRUE(Start("", 2));
    EXPECT_THAT(scenes, ElementsAre("Splash", "Home"));
}

TEST_F(Boot, AStartedSceneComesAfterTheSameServicesAndManagersWithoutAFreeRevive) {
    // This store is empty too, so without the name the boot would also reach Level1, but with the
    // free revive.
    ASSERT_TRUE(Start("Level1"));
    EXPECT_NE(Step("ISceneManager"), nullptr);
    EXPECT_NE(ManagerData::Instance(), nullptr);
    GameTest::RunFrames(*world, 2);
    EXPECT_FALSE(world->FindObjectOfType<UIGamePlay>()->IsFreeRevive);
}

// Each service gets a second to start, and they start one after another: with the analytics
// and remote configuration services never answering, the first scene comes after three.
TEST_F(Boot, ServicesStartOneAfterAnotherEachWithinASecond) {
    settings._firebase._answer = Halvorin::LocalServiceSettings::Answer::Never;
    settings._remoteConfig._answer = Halvorin::LocalServiceSettings::Answer::Never;
    ASSERT_TRUE(Start());
    const Line* analytics = Step("analytics started");
    const Line* logs = Step("log started");
    const Line* remote = Step("remote config started");
    // A step that left no line gives null, so this has to hold before the times are read.
    ASSERT_TRUE(analytics && logs && remote);
    EXPECT_NEAR(analytics->rt, 1, 0.05);
    // The log step uses up a second as well, with only _firebase and _remoteConfig silent, so the
    // ends fall at 1, 2 and 3. Started side by side, the three would all end near 1 and miss the
    // 0.05 tolerance.
    EXPECT_NEAR(logs->rt, 2, 0.05);
    EXPECT_NEAR(remote->rt, 3, 0.05);
    EXPECT_GE(Step("first scene")->rt, remote->rt);
}

TEST_F(Boot, AFailedStepIsLoggedItsStandInTakesOverAndTheFirstSceneStillLoads) {
    Halvorin::Platform::SetImpl(std::make_unique<FailingPlatform>());
    settings._attributionDevKey.clear();
    Engine::LogCapture log;
    ASSERT_TRUE(Start());
    EXPECT_THAT(scenes, ElementsAre("Splash", "Level1"));
    ASSERT_NE(Step("tracking authorization"), nullptr);
    EXPECT_TRUE(Step("tracking authorization")->failed);
    EXPECT_TRUE(Step("attribution analytics")->skipped) << "without its key, left out";
    // A step left out earlier must not break the registration that comes later in the boot.
    EXPECT_FALSE(Step("IAnalyticsManager")->failed);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1) << "the tracking request";
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0) << "a missing key is expected, not wrong";
}

// Before the first scene's load exists the bar counts frames up to 0.69; then it shows the
// load, from 0.7.
TEST_F(Boot, TheLoadingBarCountsFramesUntilTheLoadThenFollowsIt) {
    settings._firebase._answer = Halvorin::LocalServiceSettings::Answer::Never;
    // Start would run the boot to its end, so its setup is repeated here and the frames are
    // stepped by hand.
    store = std::make_unique<Engine::PrefStore>(folder.string());
    Engine::PrefStore::SetCurrent(store.get());
    Halvorin::LocalServices::Install(settings);
    world = std::make_unique<Engine::World>();
    UISplashScene::Configure({});
    ASSERT_TRUE(Engine::Scenes::LoadScene("Splash"));
    UISplashScene* splash = world->FindObjectOfType<UISplashScene>();
    ASSERT_NE(splash, nullptr);
    auto bar = [&] { return splash->loadingBar->transform().localScale().x; };
    GameTest::RunFrames(*world, 30);
    // The bar gains 0.01 a frame: 30 frames make 0.30, and 60 more would make 0.90 but stop at
    // 0.69.
    EXPECT_NEAR(bar(), 0.30f, 1e-4);
    GameTest::RunFrames(*world, 60);
    EXPECT_NEAR(bar(), 0.69f, 1e-4) << "it waits there";
    float last = bar();
    // The time limit ends the loop if the load never finishes; the last check then fails instead
    // of the test hanging.
    while (Engine::Scenes::ActiveSceneName() == "Splash" && world->time().unscaledTime < 5) {
        GameTest::RunFrames(*world, 1);
        // Once the scene has changed, the splash and its bar are gone, so bar() must not be read
        // again.
        if (Engine::Scenes::ActiveSceneName() != "Splash") break;
        EXPECT_GE(bar(), last) << "never backwards";
        last = bar();
    }
    EXPECT_GE(last, 0.7f);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Level1");
}

TEST_F(Boot, TheLoadingSceneLoadsTheChosenLevelOrHomeWhenNoneIsChosen) {
    ASSERT_TRUE(Start("", 2));
    // The manager's object is persistent, so this pointer stays good across the scene changes
    // below.
    ManagerData* data = ManagerData::Instance();
    // Level99 names no scene and ends at Home, just as an empty choice does.
    for (const auto& [chosen, expected] :
         {std::pair{"Level1", "Level1"}, std::pair{"", "Home"}, std::pair{"Level99", "Home"}}) {
        data->_sceneName = chosen;
        Engine::Scenes::LoadScene("Loading");
        EXPECT_TRUE(GameTest::RunUntil(
            *world, [&] { return Engine::Scenes::ActiveSceneName() == expected; }, 2))
            << "\"" << chosen << "\"";
    }
}

TEST_F(Boot, SceneHelpersByNameAndThroughTheLoadingScene) {
    EXPECT_EQ(LoadSceneHelper::SceneNameToString(Helpers::SceneName::PlayScene), "PlayScene");
    // A value without a name gives an empty string, not an error.
    EXPECT_EQ(LoadSceneHelper::SceneNameToString(static_cast<Helpers::SceneName>(3)), "");
    ASSERT_TRUE(Start("", 2));
    ManagerData::Instance()->_sceneName = "";
    ManagerScenes::Instance()->OpenScene("Level1", true);
    EXPECT_EQ(ManagerScenes::Instance()->currentScene, "Level1");
    GameTest::RunFrames(*world, 10);
    // Splash and Home from the boot take indexes 0 and 1, so index 2 is the first scene OpenScene
    // caused.
    EXPECT_EQ(scenes[2], "Loading") << "stored, but the loading scene is what loads";
}
