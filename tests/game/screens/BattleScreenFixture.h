#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/content/Template.h"
#include "engine/store/PrefStore.h"
#include "engine/ui/RectTransform.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "framework/Scenes/SceneManager.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/battle/UIGamePlay.h"

namespace ScreenTest {

// The shared screen fixture with what the battle's screens need besides: a preference store
// (saves are read back from it), the scene manager, the remote value "new_booster" (not "1")
// and the battle screen itself, started (it has brought the ship and its event system in).
// Events dispatched on the bus are noted by name.
struct BattleScreenFixture : ScreenFixture {
    TempFolder folder{"velmora-battle-screens"};
    std::unique_ptr<Engine::PrefStore> store;
    App::UIGamePlay* hud = nullptr;

    void SetUp() override {
        ScreenFixture::SetUp();
        store = std::make_unique<Engine::PrefStore>(folder.string());
        Engine::PrefStore::SetCurrent(store.get());
        auto& locator = Halvorin::ServiceLocator::Instance();
        locator.Provide(std::make_shared<Halvorin::SceneManager>());
        locator.Provide(std::make_shared<Halvorin::EditorRemoteConfigManager>(
            Halvorin::RemoteConfigDefaults{{"new_booster", std::string("0")}}));
        Engine::GameObject* root = Engine::Instantiate("Prefabs/UI/gamePlay");
        ASSERT_NE(root, nullptr);
        hud = root->GetComponent<App::UIGamePlay>();
        ASSERT_NE(hud, nullptr);
        Frame();
    }
    void TearDown() override {
        world.reset();
        Engine::AsyncLoop::Reset();
        Engine::PrefStore::SetCurrent(nullptr);
        store.reset();
        ScreenFixture::TearDown();
    }

    // Names of the event-bus dispatches so far.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const auto& l : trace) {
            if (l.value("kind", "") == "event") out.push_back(l.value("name", ""));
        }
        return out;
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : Events())
            n += e == event;
        return n;
    }
    // The centre of a UI object, in screen pixels.
    static Engine::Vec2 Centre(const Engine::GameObject& o) {
        const Engine::Rect r = Engine::UIFrameOf(o).ScreenRect();
        return {r.x + r.width / 2, r.y + r.height / 2};
    }
    Engine::GameObject* HudPart(const char* path) const {
        return Engine::FindByPath(hud->gameObject(), path);
    }
    int Owned(App::Booster booster) const {
        const auto it = data->_boosterAmount.find(booster);
        return it == data->_boosterAmount.end() ? 0 : it->second;
    }
    int ActiveHearts() const {
        int n = 0;
        for (const auto& h : hud->_hearts)
            n += h->activeSelf();
        return n;
    }
    float TimeScale() const { return world->time().timeScale; }
};

}  // namespace ScreenTest
