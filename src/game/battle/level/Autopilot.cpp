#include "game/battle/level/Autopilot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"
#include "game/battle/bosses/BossHydra.h"
#include "game/battle/player/Player.h"
#include "game/battle/weapons/Laser.h"
#include "game/core/ManagerEvents.h"
#include "game/progress/ManagerData.h"
#include "game/screens/battle/UIRevive.h"

namespace App {

namespace {
constexpr float kShipLimitX = 4.5f;
constexpr float kShipRadius = 0.35f;
constexpr float kCandidateStep = 0.25f;
constexpr float kShotSpeed = 15;    // the ship's bullets, units per second
constexpr float kBeamDrift = 0.4f;  // seconds a beam's sideways motion is carried forward
// Beyond the margin, what a bound on a shot's distance must clear for it to be skipped: more
// than the rounding of any distance here, so a skipped shot would have added nothing.
constexpr float kClearSlack = 0.01f;

// std::fmin and std::fmax, which compile to calls into the maths library, inline: the same
// results, a NaN included (the other argument wins).
float Min(float a, float b) {
    return (a < b || b != b) ? a : b;
}
float Max(float a, float b) {
    return (a > b || b != b) ? a : b;
}

uint64_t Key(const Engine::GameObject& o) {
    const Engine::ObjectId id = o.Id();
    return (static_cast<uint64_t>(id.generation) << 32) | id.index;
}

float RadiusOf(const Engine::GameObject& o) {
    if (const auto* circle = o.GetComponent<Engine::CircleCollider>()) {
        const Engine::Vec3 s = o.transform().lossyScale();
        return circle->radius() * Max(std::fabs(s.x), std::fabs(s.y));
    }
    return 0.3f;
}
}  // namespace

Autopilot* Autopilot::CreateIfWanted() {
    if (!Engine::Application::autopilot()) return nullptr;
    Engine::World* world = Engine::World::Current();
    if (!world) return nullptr;
    Engine::GameObject* object = world->CreateObject("Autopilot");
    world->DontDestroyOnLoad(object);
    Autopilot* autopilot = object->AddComponent<Autopilot>();
    autopilot->_revives = Engine::Application::autopilotRevives();
    return autopilot;
}

void Autopilot::OnReviveOffered() {
    const ManagerData* data = ManagerData::Instance();
    // The offers of a level are counted from its start, as the revive screen counts them.
    if (!data || data->_reviveCount >= _revives) return;
    Invoke("TakeRevive", _reviveDelay, [this] { TakeRevive(); });
}

void Autopilot::TakeRevive() {
    ManagerData* data = ManagerData::Instance();
    if (!data || data->_gameState != GameState::Ending) return;
    // Paid on the revive screen when it is up, which brings the ship back and closes itself.
    if (UIBase<UIRevive>::IsActived()) {
        UIBase<UIRevive>::GetInstance()->Revive();
        return;
    }
    // Without it, what the screen does when an offer is paid: count it, close it, revive.
    data->_reviveCount += 1;
    data->_reviveIsShowed = false;
    if (auto* events = ManagerEvents::Instance()) events->DispatcherListener(MyEventID::Revive);
}

void Autopilot::Release() {
    if (_holding) Engine::Input::PointerUp(_pointer);
    _holding = false;
    _last.clear();
}

Engine::Vec2 Autopilot::Motion(const Positions& before, uint64_t key, Engine::Vec2 now) const {
    const float dt = world().time().deltaTime;
    auto it = before.find(key);
    if (it == before.end() || dt <= 0) return {0, 0};
    const Engine::Vec2 v = (now - it->second) / dt;
    // A jump (an object handed out again by the pool) is no motion.
    return v.Length() > 40 ? Engine::Vec2{0, 0} : v;
}

Engine::Vec2 Autopilot::VelocityOf(const Engine::GameObject& o, Engine::Vec2 at) {
    const uint64_t key = Key(o);
    _seen[key] = at;
    return Motion(_last, key, at);
}

Engine::Vec2 Autopilot::LastVelocity(const Engine::GameObject& o) const {
    // GatherDangers leaves this frame's positions in _last and the frame before's in _seen.
    const uint64_t key = Key(o);
    const auto now = _last.find(key);
    return now == _last.end() ? Engine::Vec2{0, 0} : Motion(_seen, key, now->second);
}

void Autopilot::FindTagged() {
    static const int ids[kFound] = {Engine::World::TagId("EnemyWeapon"),
                                    Engine::World::TagId("Enemy"), Engine::World::TagId("Boss"),
                                    Engine::World::TagId("Meteor"), Engine::World::TagId("Item")};
    for (auto& found : _found)
        found.clear();
    world().FindAllWithTags(ids, _found);
}

void Autopilot::GatherDangers(Engine::Vec2 ship) {
    _dangers.clear();
    _seen.clear();
    for (const Found tag : {kFoundWeapons, kFoundEnemies, kFoundBosses, kFoundMeteors}) {
        for (const Engine::GameObject* o : _found[tag]) {
            const Engine::Vec2 at = o->transform().position().xy();
            if (const auto* laser = o->GetComponent<Laser>()) {
                // A beam is a band along its emitter's down axis, dangerous while it is on
                // (opening included: it will be open before the ship could cross it). It moves
                // with its emitter, which may swing it sideways or turn it to aim.
                const auto* box = o->GetComponent<Engine::BoxCollider>();
                const Engine::Vec3 s = o->transform().lossyScale();
                Danger d;
                d.beam = true;
                d.position = at;
                d.velocity = VelocityOf(*o, at);
                d.axis = (-o->transform().up()).xy();
                d.length = box ? box->size().y * std::fabs(s.y) : 20.0f;
                d.halfWidth = 0.5f * (box ? box->size().x : 1.0f) * laser->_scale.x;
                if (BeamGap(d, ship, 0, nullptr) > (d.velocity.Length() + _maxSpeed) * _horizon + 1)
                    continue;
                _dangers.push_back(d);
                continue;
            }
            const Engine::Vec2 v = VelocityOf(*o, at);
            // Too far to matter within the horizon.
            const float reach = (v.Length() + _maxSpeed) * _horizon + 2;
            if (Engine::Vec2::Distance(at, ship) > reach) continue;
            Danger d;
            d.position = at;
            d.velocity = v;
            d.radius = RadiusOf(*o);
            const Engine::Vec2 end = at + v * _horizon;
            d.left = Min(at.x, end.x);
            d.right = Max(at.x, end.x);
            d.clearY = Max(0.0f, Max(Min(at.y, end.y) - ship.y, ship.y - Max(at.y, end.y)));
            _dangers.push_back(d);
        }
    }
    _last.swap(_seen);
}

float Autopilot::BeamGap(const Danger& beam, Engine::Vec2 ship, float t, float* side) {
    return BeamGapFrom(beam, beam.position + beam.velocity * Min(t, kBeamDrift), ship, side);
}

float Autopilot::BeamGapFrom(const Danger& beam, Engine::Vec2 from, Engine::Vec2 ship,
                             float* side) {
    // From the ship's edge to the band's, the band moved on with its emitter (by `from`). An
    // emitter's sideways motion is a short swing, not a flight: it is followed only so far.
    const Engine::Vec2 offset = ship - from;
    if (side) *side = offset.x * beam.axis.y - offset.y * beam.axis.x;
    const float along =
        Engine::Clamp(offset.x * beam.axis.x + offset.y * beam.axis.y, 0.0f, beam.length);
    const Engine::Vec2 nearest = from + beam.axis * along;
    return Engine::Vec2::Distance(ship, nearest) - beam.halfWidth - kShipRadius;
}

void Autopilot::Risks(Engine::Vec2 ship) {
    _lookTimes.clear();
    _lookWeights.clear();
    for (float t = 0; t <= _horizon; t += _lookStep) {
        _lookTimes.push_back(t);
        // Near dangers weigh more: there is less time left to change course.
        _lookWeights.push_back(1.0f + 2.0f * (1.0f - t / _horizon));
    }
    // A danger's positions at the looks are worked out when a first candidate's way comes near
    // it; most dangers stay clear of every way.
    _paths.resize(_dangers.size() * _lookTimes.size());
    _pathKnown.assign(_dangers.size(), 0);
    // A shot whose path stays that far above or below the ship's height is clear of every
    // candidate's way (each way lies at that height): left out of them all.
    _near.clear();
    for (std::size_t i = 0; i < _dangers.size(); ++i) {
        const Danger& d = _dangers[i];
        if (d.beam || d.clearY - d.radius - kShipRadius < _margin + kClearSlack) _near.push_back(i);
    }
    _candidates.clear();
    _risks.clear();
    for (float x = -kShipLimitX; x <= kShipLimitX + 1e-3f; x += kCandidateStep) {
        _candidates.push_back(x);
        _risks.push_back(Risk(ship, x));
    }
}

const Engine::Vec2* Autopilot::PathOf(std::size_t danger, Engine::Vec2 ship) {
    const std::size_t looks = _lookTimes.size();
    Engine::Vec2* path = &_paths[danger * looks];
    Danger& d = _dangers[danger];
    if (!_pathKnown[danger]) {
        _pathKnown[danger] = 1;
        d.firstLook = looks;
        d.endLook = 0;
        for (std::size_t k = 0; k < looks; ++k) {
            const float t = _lookTimes[k];
            path[k] = d.position + d.velocity * (d.beam ? Min(t, kBeamDrift) : t);
            // A shot that far above or below the ship's height at a look is clear of every way
            // there (the distance is at least the height's; the slack covers the rounding).
            if (!d.beam &&
                std::fabs(path[k].y - ship.y) - d.radius - kShipRadius >= _margin + kClearSlack)
                continue;
            d.firstLook = std::min(d.firstLook, k);
            d.endLook = k + 1;
        }
    }
    return path;
}

float Autopilot::Risk(Engine::Vec2 ship, float x) {
    float risk = 0;
    const float travel = std::fabs(x - ship.x);
    const float direction = x > ship.x ? 1.0f : -1.0f;
    // Where the ship can be over the horizon: between here and x, at its height.
    const float shipLeft = Min(ship.x, x), shipRight = Max(ship.x, x);
    // Where it is at each look on its way to x, at full speed: worked out when first needed.
    bool shipXsKnown = false;
    for (const std::size_t i : _near) {
        const Danger& d = _dangers[i];
        if (!d.beam) {
            // A danger whose whole path stays clear of the ship's whole way adds nothing at any
            // look: skipped. The boxes' distance bounds every look's from below; the slack
            // covers the looks' rounding, so the sum is the same as looking.
            const float dx = Max(0.0f, Max(d.left - shipRight, shipLeft - d.right));
            if (std::sqrt(dx * dx + d.clearY * d.clearY) - d.radius - kShipRadius >=
                _margin + kClearSlack)
                continue;
        }
        if (!shipXsKnown) {
            shipXsKnown = true;
            _shipXs.resize(_lookTimes.size());
            for (std::size_t k = 0; k < _lookTimes.size(); ++k)
                _shipXs[k] = ship.x + direction * Min(travel, _maxSpeed * _lookTimes[k]);
        }
        const Engine::Vec2* path = PathOf(i, ship);
        float lastSide = 0;
        for (std::size_t k = d.firstLook; k < d.endLook; ++k) {
            const Engine::Vec2 at{_shipXs[k], ship.y};
            float gap;
            if (d.beam) {
                float side = 0;
                gap = BeamGapFrom(d, path[k], at, &side);
                // Between two looks the ship may pass a thin band: changing sides is crossing
                // it, as sure a death as touching it.
                if (side * lastSide < 0) gap = Min(gap, -kShipRadius * 4);
                lastSide = side;
            } else {
                gap = Engine::Vec2::Distance(path[k], at) - d.radius - kShipRadius;
            }
            if (gap < _margin) risk += _lookWeights[k] * (_margin - gap + 0.2f);
        }
    }
    return risk;
}

float Autopilot::GoalX(Engine::Vec2 ship) {
    // A falling item within reach before it passes the ship.
    float best = 1e9f;
    float goal = ship.x;
    bool item = false;
    for (const Engine::GameObject* o : _found[kFoundItems]) {
        const Engine::Vec2 at = o->transform().position().xy();
        const float height = at.y - ship.y;
        if (height < -0.3f || height > 7) continue;
        if (height < best) {
            best = height;
            goal = at.x;
            item = true;
        }
    }
    if (item) return goal;
    // Else the lowest enemy above the ship, nearest threat and the one its shots reach soonest.
    float lowest = 1e9f;
    for (const Found tag : {kFoundEnemies, kFoundBosses}) {
        for (const Engine::GameObject* enemy : _found[tag]) {
            // A hydra takes hits on its head only: its body would soak up the shots.
            const auto* part = enemy->GetComponent<BossHydra>();
            if (part && !part->_isHead) continue;
            const Engine::Vec3 p = enemy->transform().position();
            if (p.y > ship.y + 2.5f && p.y < lowest && std::fabs(p.x) < kShipLimitX + 0.5f) {
                lowest = p.y;
                // Aimed ahead of a moving target, by as far as it goes while the shots climb.
                goal = p.x + LastVelocity(*enemy).x * (p.y - ship.y) / kShotSpeed;
            }
        }
    }
    return goal;
}

void Autopilot::Update() {
    // The bus comes with the persistent managers, which may be built after this object.
    if (!_listeners.IsListening() && ManagerEvents::Instance())
        _listeners.Listen(MyEventID::ShowPopupRevive, this, &Autopilot::OnReviveOffered);
    const ManagerData* data = ManagerData::Instance();
    Player* player = Player::Instance();
    // Hold-to-play: the finger stays on the play area, and goes back down after a pause.
    const bool playing =
        data && (data->_gameState == GameState::Playing ||
                 data->_gameState == GameState::Introduce || data->_gameState == GameState::Paused);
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
    const Engine::Vec2 ship = player->transform().position().xy();
    FindTagged();
    GatherDangers(ship);
    const float goal = GoalX(ship);
    Risks(ship);
    float bestX = ship.x;
    float bestScore = 1e9f;
    for (std::size_t c = 0; c < _candidates.size(); ++c) {
        const float x = _candidates[c];
        const float score = _risks[c] * 10 + std::fabs(x - goal) * 0.5f;
        if (score < bestScore) {
            bestScore = score;
            bestX = x;
        }
    }
    const float dt = world().time().deltaTime;
    const float step = Engine::Clamp(bestX - ship.x, -_maxSpeed * dt, _maxSpeed * dt);
    const Engine::Camera* camera = Engine::Camera::Main();
    const float visibleHeight = camera ? camera->visibleHeight() : 19.2f;
    const float pixelsPerUnit = Engine::Screen::height() / visibleHeight;
    _pointer.x += step * pixelsPerUnit;
    Engine::Input::PointerMove(_pointer);
}

}  // namespace App
