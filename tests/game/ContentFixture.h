#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "bridges/local/LocalServiceSettings.h"
#include "bridges/local/LocalServices.h"
#include "engine/content/ComponentRegistry.h"
#include "engine/core/Async.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/store/PrefStore.h"
#include "game/GameTestSupport.h"
#include "game/core/GameComponents.h"

namespace GameTest {

// The shipped content, loaded the way the game loads it (GameTest::BootInto): the services, the
// persistent managers, then a scene. Every event-bus dispatch is noted by name and game time.
struct ContentFixture : ::testing::Test {
    struct Line {
        std::string name;
        double t;
    };
    std::vector<Line> events;
    Engine::Trace::Observer previous;
    std::unique_ptr<Engine::World> world;

    void SetUp() override {
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        // A developer key, so that the attribution service starts as in a player's game.
        Halvorin::LocalServiceSettings settings;
        settings._attributionDevKey = "TestDevKey0123456789a";
        Halvorin::LocalServices::Install(settings);
        previous = Engine::Trace::SetObserver([this](const nlohmann::json& line) {
            if (line["kind"] == "event") events.push_back({line["name"], line["t"]});
        });
        world = std::make_unique<Engine::World>();
    }
    void TearDown() override {
        world.reset();
        Engine::AsyncLoop::Reset();
        Halvorin::LocalServices::Install(Halvorin::LocalServiceSettings());
        Engine::Trace::SetObserver(std::move(previous));
    }

    int Count(const std::string& name) const {
        int n = 0;
        for (const auto& e : events)
            n += e.name == name;
        return n;
    }
};

}  // namespace GameTest
