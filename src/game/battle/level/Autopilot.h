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
// frame; a beam is a band along its emitter's down axis, and passing through one between two looks
// counts as touching it), and by how far it is from the goal: a falling item to catch, else the
// lowest enemy to shoot (aimed ahead of its motion; of a hydra, only the head). It keeps the finger
// down while the battle runs or is paused (hold-to-play) and lifts it when the ship is gone; the
// revive offers past those it may take (--autopilot-revives, none by default) it declines, letting
// them run out. Headless runs use it to play levels without an input script.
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
        bool beam = false;  // a band from `position` along `axis`, moving at `velocity`
        Engine::Vec2 axis;
        float length = 0;
        float halfWidth = 0;
        // Of a shot's path over the horizon: its x span, and how far its y span is from the
        // ship's height (the candidates' ways all lie at that height).
        float left = 0, right = 0, clearY = 0;
        // The looks at which it can come near the ship's height: [firstLook, endLook) (set
        // with its path).
        std::size_t firstLook = 0, endLook = 0;
    };
    // Clearance between the ship at `ship` and the beam `t` seconds on; `side` (when asked)
    // tells which side of the beam's line the ship is on, by its sign.
    static float BeamGap(const Danger& beam, Engine::Vec2 ship, float t, float* side);
    // The same with the beam's emitter already moved on to `from`.
    static float BeamGapFrom(const Danger& beam, Engine::Vec2 from, Engine::Vec2 ship, float* side);
    // The tags it looks at, found in one walk each frame.
    enum Found { kFoundWeapons, kFoundEnemies, kFoundBosses, kFoundMeteors, kFoundItems, kFound };

    void Release();
    void OnReviveOffered();
    void TakeRevive();
    void FindTagged();
    void GatherDangers(Engine::Vec2 ship);
    float GoalX(Engine::Vec2 ship);
    // The risk of each candidate x (_candidates, left to right) into _risks.
    void Risks(Engine::Vec2 ship);
    float Risk(Engine::Vec2 ship, float x);
    // Where danger i is at each look (a beam: its emitter).
    const Engine::Vec2* PathOf(std::size_t danger, Engine::Vec2 ship);
    using Positions = std::unordered_map<uint64_t, Engine::Vec2>;
    // Velocity from a position `before` to `now`, over the last frame.
    Engine::Vec2 Motion(const Positions& before, uint64_t key, Engine::Vec2 now) const;
    Engine::Vec2 VelocityOf(const Engine::GameObject& o, Engine::Vec2 at);
    Engine::Vec2 LastVelocity(const Engine::GameObject& o) const;

    bool _holding = false;
    Engine::Vec2 _pointer;
    std::vector<Engine::GameObject*> _found[kFound];
    std::vector<Danger> _dangers;
    // Shared by every candidate's risk in a frame: the looks' times and weights, and where each
    // danger is at each look (danger by danger, filled as first needed: _pathKnown).
    std::vector<float> _lookTimes;
    std::vector<float> _lookWeights;
    std::vector<Engine::Vec2> _paths;
    std::vector<char> _pathKnown;
    std::vector<std::size_t> _near;  // the dangers that may come near some candidate's way
    std::vector<float> _candidates;
    std::vector<float> _risks;
    std::vector<float> _shipXs;  // the ship's x at each look on its way to one candidate
    // Where each moving thing was last frame, by object id.
    Positions _last;
    Positions _seen;
    ListenerHandle _listeners;
};

}  // namespace App
