#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"

namespace Engine {

struct SpriteAsset;

// A value picked uniformly in [min, max] for each particle.
struct FloatRange {
    float min = 0, max = 0;
    constexpr FloatRange() = default;
    constexpr FloatRange(float v) : min(v), max(v) {}  // NOLINT: a constant is a range of one
    constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

// Piecewise linear over a particle's life (t = 0 at birth, 1 at death); no keys means 1.
struct LifeCurve {
    struct Key {
        float t, value;
    };
    std::array<Key, 4> keys{};
    int count = 0;
    float Evaluate(float t) const;
    static LifeCurve Linear(float from, float to) { return {{{{0, from}, {1, to}}}, 2}; }
};

struct LifeGradient {
    struct Key {
        float t;
        Color color;
    };
    std::array<Key, 4> keys{};
    int count = 0;
    Color Evaluate(float t) const;
    static LifeGradient Linear(Color from, Color to) { return {{{{0, from}, {1, to}}}, 2}; }
};

struct ParticleBurst {
    float time = 0;  // seconds into each cycle
    int count = 0;
};

enum class EmitShape {
    Cone,    // within +-angle of the object's up axis, from a segment of +-radius across it
    Circle,  // every direction, from a disc of the given radius
};
enum class SimulationSpace { Local, World };

// How a system emits and how its particles live; authored data.
struct ParticleSettings {
    float duration = 5;
    bool looping = true;
    bool playOnAwake = true;
    float startDelay = 0;
    FloatRange startLifetime = 1;
    FloatRange startSpeed = 5;
    FloatRange startSize = 1;
    FloatRange startRotation = 0;  // degrees
    FloatRange rotationSpeed = 0;  // degrees per second
    Color startColor;
    float gravity = 0;  // world units per second squared, downwards
    int maxParticles = 200;
    float rateOverTime = 10;
    std::vector<ParticleBurst> bursts;
    EmitShape shape = EmitShape::Cone;
    float angle = 25;  // cone half-angle, degrees
    float radius = 0;
    SimulationSpace space = SimulationSpace::Local;
    LifeCurve sizeOverLifetime;
    LifeGradient colorOverLifetime;  // multiplies the start colour
    std::string sprite = "Sprites/Effects/particle";
    BlendMode blend = BlendMode::Alpha;
};

struct Particle {
    Vec2 position;  // in the simulation space
    Vec2 velocity;
    float age;
    float lifetime;
    float startSize;
    float rotation;
    float rotationSpeed;
};

// Emits over a duration (looping or once), with a rate and timed bursts; each particle moves,
// spins and follows its size and colour curves over its life. Runs on scaled game time, starts
// itself on activation when playOnAwake is set, and keeps its particles in a pool sized once
// (maxParticles), so a frame allocates nothing.
class ParticleSystem : public Drawable {
public:
    ParticleSettings& settings() { return _settings; }
    const ParticleSettings& settings() const { return _settings; }
    float duration() const { return _settings.duration; }

    // From the start of a cycle; playing already keeps going.
    void Play();
    // Stops emitting; particles already out live their lives unless cleared.
    void Stop(bool clear = false);
    void Clear() { _particles.clear(); }
    // Clear and play from the start.
    void Restart();

    // Emitting, or particles still alive.
    bool isPlaying() const { return _emitting || !_particles.empty(); }
    bool isEmitting() const { return _emitting; }
    int particleCount() const { return int(_particles.size()); }
    std::span<const Particle> particles() const { return _particles; }
    float CurrentSize(const Particle& p) const;
    Color CurrentColor(const Particle& p) const;
    // Where a particle is in world space.
    Vec2 WorldPosition(const Particle& p) const;

    // Advances by dt seconds (the frame does this with scaled time).
    void Simulate(float dt);

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Draw(DrawContext& context) override;

private:
    void StartCycle(float ageAhead);
    void Emit(int count, float ageAhead);
    void EmitOne(float ageAhead);
    float Rand01();
    float Pick(FloatRange r) { return r.min + (r.max - r.min) * Rand01(); }

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    bool _emitting = false;
    float _cycleTime = 0;  // seconds into the current cycle; negative during the start delay
    float _emitCarry = 0;  // fractional particles owed by the rate
    uint32_t _rng = 0;
    SpriteAsset* _asset = nullptr;  // on the device that drew last
    uint32_t _assetDevice = 0;
    std::string _assetPath;
};

}  // namespace Engine
