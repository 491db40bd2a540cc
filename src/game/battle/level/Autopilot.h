#pragma once

#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/core/ListenerHandle.h"

namespace App {

// The built-in player of `--autopilot`: it plays through the same pointer a person uses, holding
// it down and dragging the ship sideways. Every frame it weighs the x positions the ship could
// take: each is scored by how close, within the next second, the enemy shots, beams, diving
// enemies and meteors would pass the ship on its way there (their motion guessed from the last
// frame), and by how far it is from the goal: a falling item to catch, else the lowest enemy to
// shoot. Headless runs use it to play levels without an input script.
class Autopilot : public Engine::Component {
public:
    // World units per second the simulated finger moves at most.
    float _maxSpeed = 9.0f;
    // How far ahead dangers are foreseen, and at what step.
    float _horizon = 1.0f;
    float _lookStep = 0.05f;
    // Clearance kept from a danger beyond the two bodies touching.
    float _margin = 0.3f;
    // Revive offers it takes in a level (--autopilot-revives), as a player paying for them
    // would; past them a death ends the run.
    int _revives = 0;
    // Seconds it takes to answer an offer.
    float _reviveDelay = 1.0f;

    // A persistent object carrying the autopilot, when the run asked for one; null otherwise.
    static Autopilot* CreateIfWanted();

    void Update() override;

private:
    struct Danger {
        Engine::Vec2 position;
        Engine::Vec2 velocity;
        float radius = 0;
        bool beam = false;    // a vertical band that stays where it is
        float halfWidth = 0;  // of a beam
    };

    void Release();
    void OnReviveOffered();
    void TakeRevive();
    void GatherDangers(Engine::Vec2 ship);
    float GoalX(Engine::Vec2 ship);
    float Risk(Engine::Vec2 ship, float x) const;
    Engine::Vec2 VelocityOf(const Engine::GameObject& o, Engine::Vec2 at);

    bool _holding = false;
    Engine::Vec2 _pointer;
    std::vector<Engine::GameObject*> _found;
    std::vector<Danger> _dangers;
    // Where each moving thing was last frame, by object id.
    std::unordered_map<uint64_t, Engine::Vec2> _last;
    std::unordered_map<uint64_t, Engine::Vec2> _seen;
    ListenerHandle _listeners;
};

}  // namespace App
