#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bridges/firebase/FirebaseAnalyticsManager.h"
#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
#include "common/TempFolder.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/core/Async.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/platform/WallClock.h"
#include "engine/store/PrefStore.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/GameTestSupport.h"
#include "game/core/GameComponents.h"
#include "game/progress/ManagerData.h"
#include "game/tracking/FirebaseAnalytics.h"

namespace GameTest {

// 2023-11-14T22:13:20Z: what the pinned wall clock reads when a test begins.
constexpr std::int64_t kStartTime = 1700000000;

// A player's device for one test: a data folder with the store, the local services over it
// (analytics file, notifications), the event tracking and a remote configuration registered,
// and the wall clock pinned at kStartTime; moving it is up to the test. Start() brings up the
// persistent managers of "Prefabs/Managers" as the game does, Restart() quits and starts again
// over the same data. Firebase events and notifications are collected from the trace.
class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        UseSourceResources();
        Engine::Log::SetStderrEnabled(false);
        Engine::AsyncLoop::Reset();
        Engine::WallClock::SetElapsedSource([] { return 0.0; });
        Engine::WallClock::Set(kStartTime);
        Halvorin::LocalServiceSettings settings;
        settings._dataDir = dir.path();
        Halvorin::LocalServices::Install(settings);
        auto analytics = Halvorin::FirebaseAnalyticsManager::Builder().Build();
        analytics->Initialize(1).Forget();
        Halvorin::ServiceLocator::Instance().Provide(
            std::make_shared<App::FirebaseAnalytics>(analytics));
        UseRemoteConfig({});
        _previousObserver = Engine::Trace::SetObserver([this](const nlohmann::json& line) {
            if (line.value("kind", "") == "analytics" && line.value("backend", "") == "firebase") {
                events.push_back(line);
            }
            if (line.value("kind", "") == "notification") notifications.push_back(line);
        });
        OpenStore();
    }
    void TearDown() override {
        world.reset();
        store.reset();
        Engine::PrefStore::SetCurrent(nullptr);
        Engine::AsyncLoop::Reset();
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        Engine::Trace::SetObserver(std::move(_previousObserver));
        Engine::WallClock::SetElapsedSource(nullptr);
        Engine::WallClock::UseSystemClock();
        Engine::Log::SetStderrEnabled(true);
    }

    // The remote values the game reads; "gift_config_v2" and the rest default to "{}".
    static void UseRemoteConfig(std::map<std::string, std::string> values) {
        Halvorin::RemoteConfigDefaults defaults = {{"gift_config_v2", std::string("{}")},
                                                   {"reward_interstitial_data", std::string("{}")},
                                                   {"new_booster", std::string("1")}};
        for (auto& [key, value] : values)
            defaults[key] = value;
        Halvorin::ServiceLocator::Instance().Provide(
            std::make_shared<Halvorin::EditorRemoteConfigManager>(defaults));
    }

    void OpenStore() {
        store = std::make_unique<Engine::PrefStore>(dir.path());
        Engine::PrefStore::SetCurrent(store.get());
    }
    // The persistent managers, started (their first frame has run).
    App::ManagerData* Start() {
        world = std::make_unique<Engine::World>();
        Engine::Instantiate("Prefabs/Managers");
        Frames(2);
        return App::ManagerData::Instance();
    }
    // Quits (the managers save as they go), then starts again over the same data folder.
    App::ManagerData* Restart() {
        world.reset();
        store.reset();
        OpenStore();
        return Start();
    }
    void Frames(int n) { RunFrames(*world, n); }

    // The names of the Firebase events sent so far, once the analytics queue has drained.
    std::vector<std::string> EventNames() {
        if (world) Frames(1);
        std::vector<std::string> names;
        for (const auto& e : events)
            names.push_back(e["name"]);
        return names;
    }

    TempFolder dir{"velmora-progress"};
    std::unique_ptr<Engine::PrefStore> store;
    std::unique_ptr<Engine::World> world;
    std::vector<nlohmann::json> events;
    std::vector<nlohmann::json> notifications;

private:
    Engine::Trace::Observer _previousObserver;
};

}  // namespace GameTest
