#include "game/battle/level/Autopilot.h"

#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "game/battle/player/Player.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
constexpr float kShipLimitX = 4.5f;
}

Autopilot* Autopilot::CreateIfWanted() {
    if (!Engine::Application::autopilot()) return nullptr;
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    Engine::GameObject* object = world->CreateObject("Autopilot");
    world->DontDestroyOnLoad(object);
    return object->AddComponent<Autopilot>();
}

void Autopilot::Release() {
    if (_holding) Engine::Input::PointerUp(_pointer);
    _holding = false;
}

float Autopilot::AimX(float shipX, float shipY) {
    // The lowest enemy is the nearest threat and the one its shots reach soonest.
    float aim = shipX;
    float lowest = 1e9f;
    for (const char* tag : {"Enemy", "Boss"}) {
        _found.clear();
        world().FindAllWithTag(tag, _found);
        for (const Engine::GameObject* enemy : _found) {
            const Engine::Vec3 p = enemy->transform().position();
            if (p.y > shipY && p.y < lowest) {
                lowest = p.y;
                aim = p.x;
            }
        }
    }
    _found.clear();
    world().FindAllWithTag("EnemyWeapon", _found);
    for (const Engine::GameObject* shot : _found) {
        const Engine::Vec3 p = shot->transform().position();
        const float dx = p.x - shipX;
        if (p.y > shipY && p.y - shipY < _dodgeHeight && std::fabs(dx) < _dodgeWidth) {
            // Step to the side away from the shot, or towards the middle at the edges.
            const float away = dx > 0 ? -1.0f : 1.0f;
            const float side =
                std::fabs(shipX + away * 2 * _dodgeWidth) > kShipLimitX ? -away : away;
            aim = shipX + side * 2 * _dodgeWidth;
            break;
        }
    }
    return Engine::Clamp(aim, -kShipLimitX, kShipLimitX);
}

void Autopilot::Update() {
    const ManagerData* data = ManagerData::Instance();
    Player* player = Player::Instance();
    const bool playing = data && (data->_gameState == GameState::Playing ||
                                  data->_gameState == GameState::Introduce);
    if (!player || !player->gameObject().activeInHierarchy() || !playing) {
        Release();
        return;
    }
    if (!_holding) {
        // Press in the middle of the screen: the drag is relative, so the ship does not jump.
        _pointer = {Engine::Screen::width() * 0.5f, Engine::Screen::height() * 0.3f};
        Engine::Input::PointerDown(_pointer);
        _holding = true;
        return;
    }
    const Engine::Vec3 ship = player->transform().position();
    const float step =
        Engine::Clamp(AimX(ship.x, ship.y) - ship.x, -_maxSpeed * world().time().deltaTime,
                      _maxSpeed * world().time().deltaTime);
    const Engine::Camera* camera = Engine::Camera::Main();
    const float visibleHeight = camera ? camera->visibleHeight() : 19.2f;
    const float pixelsPerUnit = Engine::Screen::height() / visibleHeight;
    _pointer.x += step * pixelsPerUnit;
    Engine::Input::PointerMove(_pointer);
}

}  // namespace App
