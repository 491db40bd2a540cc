#pragma once

#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class GameObject;
}

namespace App {

// How enemies and bosses fire, shared by every shooter: bullets come from the pool.
class EnemyShot {
public:
    // A straight bullet from `start`, its up axis along `offset`; a BulletNormal on it flies to
    // start + offset at `speed` (offsets are authored long enough to leave the screen). Nothing
    // without a template.
    static Engine::GameObject* Straight(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                                        Engine::Vec2 offset, float speed);
    // One straight bullet per offset, all from `start`.
    static void Volley(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                       const std::vector<Engine::Vec2>& offsets, float speed);
    // `rounds` rounds of one straight bullet per offset, `fireRate` seconds after each bullet, all
    // from where `shooter` stands once `lead` seconds have passed. Run it as a timed sequence of
    // the shooting skill (StartCoroutine), which it stops with.
    static Engine::Routine SpacedBurst(Engine::Handle<Engine::GameObject> shooter,
                                       Engine::TemplateRef prefab,
                                       std::vector<Engine::Vec2> offsets, float speed, int rounds,
                                       float fireRate, float lead);
    // A homing bullet: a BulletFollow on it takes the speed and the two times.
    static Engine::GameObject* Homing(const Engine::TemplateRef& prefab, Engine::Vec3 start,
                                      float speed, float timeFollow, float timeLife);
};

}  // namespace App
