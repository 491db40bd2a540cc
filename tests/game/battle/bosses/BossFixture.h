#pragma once

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/BattleTestSupport.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/IChilds.h"

namespace BossTest {

// A battle in play with free enemies made on demand.
struct BossFixture : GameTest::BattleFixture {
    void SetUp() override {
        BattleFixture::SetUp();
        data->_gameState = App::GameState::Playing;
    }
    // An object at `at` tagged `tag` carrying a T (an EnemiesBase or a boss class), free to use
    // its skills; more components go on it before the first frame.
    template <class T = App::EnemiesBase>
    T* Enemy(Engine::Vec3 at, float health = 10, const char* tag = "Enemy",
             Engine::GameObject* parent = nullptr) {
        Engine::GameObject* o = world->CreateObject(tag, parent);
        o->SetTag(tag);
        o->transform().SetPosition(at);
        auto* enemy = o->AddComponent<T>();
        enemy->_moving = false;
        enemy->_health = health;
        return enemy;
    }
    int CountTagged(const char* tag) const {
        std::vector<Engine::GameObject*> found;
        world->FindAllWithTag(tag, found);
        return static_cast<int>(found.size());
    }
};

// A spawner stand-in whose minions a test sets.
struct Spawner : Engine::Component, App::IChilds {
    std::vector<Engine::Handle<Engine::GameObject>> childs;
    const std::vector<Engine::Handle<Engine::GameObject>>& GetChilds() const override {
        return childs;
    }
};

}  // namespace BossTest
