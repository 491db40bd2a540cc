#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Template.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "engine/store/PrefStore.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/level/ECSUpdate.h"
#include "game/core/GameComponents.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"

namespace GameTest {

// A battle without a level: the shipped persistent managers, the per-frame dispatcher, the pool
// and a camera over the 10.8 x 19.2 view, with every event raised noted by name and time.
struct BattleFixture : ::testing::Test {
    struct Raised {
        App::MyEventID id;
        double t;
    };
    std::unique_ptr<Engine::World> world;
    App::ManagerData* data = nullptr;
    App::ManagerEvents* events = nullptr;
    std::vector<Raised> raised;

    void SetUp() override {
        Engine::RegisterEngineComponents();
        App::RegisterGameComponents();
        UseSourceResources();
        Engine::PrefStore::SetCurrent(nullptr);
        Engine::Screen::Set(1080, 1920, 96);
        Engine::Input::Reset();
        world = std::make_unique<Engine::World>();
        Engine::Instantiate("Prefabs/Managers");
        // The layers a level scene sets: the ship's own shots and shield leave it alone.
        Engine::Instantiate("Prefabs/GamePlayAutoImport/PhysicsLayers");
        data = App::ManagerData::Instance();
        events = App::ManagerEvents::Instance();
        world->CreateObject("ECSUpdate")->AddComponent<App::ECSUpdate>();
        world->CreateObject("ManagerPool")->AddComponent<App::ManagerPool>();
        Engine::GameObject* camera = world->CreateObject("Main Camera");
        camera->transform().SetPosition({0, 0, -10});
        camera->AddComponent<Engine::Camera>();
        using App::MyEventID;
        for (MyEventID id : {MyEventID::ShowPopupWon, MyEventID::ShowPopupDefeat,
                             MyEventID::ShowPopupRevive, MyEventID::UpdateLevelBullet}) {
            events->AddListener(
                id, App::EventCallback(camera, "note" + std::to_string(int(id)), [this, id] {
                    raised.push_back({id, world->time().time});
                }));
        }
        // As the level start leaves the run.
        data->_gameState = App::GameState::Introduce;
        data->_bulletCurrentLevel = 1;
    }
    void TearDown() override {
        world.reset();
        Engine::Input::Reset();
    }

    int Count(App::MyEventID id) const {
        int n = 0;
        for (const auto& r : raised)
            n += r.id == id ? 1 : 0;
        return n;
    }
    // Screen pixels (y up) of a world point: 100 pixels per unit, the origin at the centre.
    static Engine::Vec2 Pixels(float x, float y) { return {540 + 100 * x, 960 + 100 * y}; }
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Engine::Input::BeginFrame();
            world->Frame(kFrame);
        }
    }
    void Seconds(double s) { Frame(static_cast<int>(s * 60 + 0.5)); }
};

}  // namespace GameTest
