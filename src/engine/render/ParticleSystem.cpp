/*
 * Simulates and draws a pool of short-lived sprites. Update passes the frame's scaled time to
 * Simulate, which first ages and moves the particles already out, then walks the emission clock
 * through the same span and adds new ones. That order matters: EmitOne already advances a newborn
 * by its share of the frame, so moving it again would count that time twice. Draw changes no
 * particle; it evaluates size and colour from age over lifetime. Play, Stop and Restart act on the
 * emission clock and flag that Simulate reads.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderDevice.h"

namespace Engine {

namespace {
// Each system has its own generator, so effects never disturb the game's seeded sequence;
// seeds follow creation order, so a headless run still repeats exactly.
uint32_t NextSeed() {
    static uint32_t counter = 0;
    // The unsigned product wraps by definition. Zero is replaced below because xorshift never
    // leaves it.
    uint32_t x = ++counter * 0x9E3779B9u;
    x ^= x >> 16;
    return x ? x : 1;
}
}  // namespace

float LifeCurve::Evaluate(float t) const {
    if (count <= 0) return 1;
    if (t <= keys[0].t) return keys[0].value;
    for (int i = 1; i < count; ++i) {
        // Two keys at the same time make a step: with keys at 0, 0.5, 0.5 and 1, t = 0.5 gives the
        // second key's value and anything just later starts from the third's.
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            const float f = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
            return Lerp(keys[i - 1].value, keys[i].value, f);
        }
    }
    return keys[count - 1].value;
}

Color LifeGradient::Evaluate(float t) const {
    if (count <= 0) return {};
    if (t <= keys[0].t) return keys[0].color;
    for (int i = 1; i < count; ++i) {
        if (t <= keys[i].t) {
            const float span = keys[i].t - keys[i - 1].t;
            const float f = span > 0 ? (t - keys[i - 1].t) / span : 1.0f;
            const Color& a = keys[i - 1].color;
            const Color& b = keys[i].color;
            return {Lerp(a.r, b.r, f), Lerp(a.g, b.g, f), Lerp(a.b, b.b, f), Lerp(a.a, b.a, f)};
        }
    }
    return keys[count - 1].color;
}

void ParticleSystem::Awake() {
    _rng = NextSeed();
    _particles.reserve(std::max(0, _settings.maxParticles));
}

void ParticleSystem::OnEnable() {
    Drawable::OnEnable();
    // Pooled effects are simply activated: each activation is a fresh play.
    if (_settings.playOnAwake) Restart();
}

void ParticleSystem::Update() {
    Simulate(world().time().deltaTime);
}

void ParticleSystem::Play() {
    if (_emitting) return;
    _emitting = true;
    // A delay of 2 starts the clock at -2, and Simulate counts it up to 0 before anything is
    // emitted.
    _cycleTime = -_settings.startDelay;
    _emitCarry = 0;
    // Bursts at time 0 go out at once, before the first frame draws.
    if (_cycleTime >= 0) StartCycle(0);
}

void ParticleSystem::Stop(bool clear) {
    _emitting = false;
    if (clear) Clear();
}

void ParticleSystem::Restart() {
    Stop(true);
    Play();
}

float ParticleSystem::Rand01() {
    if (_rng == 0) _rng = NextSeed();  // played before it woke
    // xorshift32
    _rng ^= _rng << 13;
    _rng ^= _rng >> 17;
    _rng ^= _rng << 5;
    // The top 24 bits fit a float exactly; dividing by 2^24 - 1 scales them to 0..1.
    return float(_rng >> 8) * (1.0f / 16777215.0f);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    const ParticleSettings& s = _settings;

    // Age and move what is out, dropping the dead by swapping with the last.
    const Vec2 gravity{0, -s.gravity * dt};
    // The index stays put after a removal, because the particle swapped into this slot has not
    // been aged yet.
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += gravity;
        p.position += p.velocity * dt;
        p.rotation += p.rotationSpeed * dt;
        ++i;
    }

    if (!_emitting) return;
    // A floor above zero lets the loop below advance when the authored duration is 0.
    const float duration = std::max(s.duration, 1e-3f);
    float t = _cycleTime;
    float remaining = dt;  // of this frame, after t: the age a particle born at t has now
    while (remaining > 0) {
        if (t < 0) {  // start delay
            // With dt = 0.05 and t = -0.02, the delay uses 0.02 and the bursts at time 0 are born
            // 0.03 seconds old.
            const float step = std::min(remaining, -t);
            t += step;
            remaining -= step;
            if (t < 0) break;
            t = 0;
            StartCycle(remaining);
        }
        const float step = std::min(remaining, duration - t);
        const float end = t + step;
        // The interval excludes t and includes end, so a burst on a step boundary goes out once;
        // those at time 0 are left to StartCycle.
        for (const ParticleBurst& b : s.bursts) {
            if (b.time > t && b.time <= end) Emit(b.count, remaining - (b.time - t));
        }
        // The fraction carries over: at 10 per second and 60 frames per second, each frame owes
        // about 0.17, so one particle appears roughly every sixth frame.
        _emitCarry += s.rateOverTime * step;
        const int n = int(_emitCarry);
        _emitCarry -= float(n);
        // Spread over the step so a stream is even however long the frame was.
        for (int k = 0; k < n; ++k)
            EmitOne(remaining - step * (float(k) + 0.5f) / float(n));
        remaining -= step;
        t = end;
        if (t >= duration) {
            if (!s.looping) {
                _emitting = false;
                t = duration;
                break;
            }
            // What remains of the frame runs on into the next cycle, so one long frame may cover
            // several cycles and their bursts.
            t = 0;
            StartCycle(remaining);
        }
    }
    _cycleTime = t;
}

void ParticleSystem::StartCycle(float ageAhead) {
    for (const ParticleBurst& b : _settings.bursts) {
        if (b.time <= 0) Emit(b.count, ageAhead);
    }
}

void ParticleSystem::Emit(int count, float ageAhead) {
    for (int i = 0; i < count; ++i)
        EmitOne(ageAhead);
}

void ParticleSystem::EmitOne(float ageAhead) {
    const ParticleSettings& s = _settings;
    // A full pool drops the newcomer; living particles are not replaced.
    if (int(_particles.size()) >= s.maxParticles) return;
    // The pool grows only when the authored size changed after it was made.
    if (_particles.capacity() < std::size_t(s.maxParticles)) _particles.reserve(s.maxParticles);
    Particle p{};
    p.lifetime = std::max(Pick(s.startLifetime), 1e-3f);
    // It would have died within this same frame, so it takes no slot.
    if (ageAhead >= p.lifetime) return;
    p.startSize = Pick(s.startSize);
    p.rotation = Pick(s.startRotation);
    p.rotationSpeed = Pick(s.rotationSpeed);

    Vec2 dir, origin;
    if (s.shape == EmitShape::Circle) {
        const float a = Rand01() * 2 * kPi;
        dir = {std::cos(a), std::sin(a)};
        // The square root spreads points evenly over the disc: a quarter of them fall within half
        // the radius, which holds a quarter of the area.
        origin = dir * (s.radius * std::sqrt(Rand01()));
    } else {
        const float a = (Rand01() * 2 - 1) * s.angle * kDeg2Rad;
        dir = {-std::sin(a), std::cos(a)};
        origin = {(Rand01() * 2 - 1) * s.radius, 0};
    }
    const float speed = Pick(s.startSpeed);
    p.velocity = dir * speed;
    p.position = origin;
    // World particles take the object's placement once, at birth, and do not follow it afterwards.
    // The velocity is rotated but not scaled, and gravity is added after this so that it pulls
    // down in world space.
    if (s.space == SimulationSpace::World) {
        const Transform& t = transform();
        p.position = t.TransformPoint(origin).xy();
        p.velocity = Rotate(p.velocity, t.rotation());
        p.rotation += t.rotation();
    }
    // Born part-way through the frame: catch up so that streams do not clump.
    p.age = std::max(0.0f, ageAhead);
    p.velocity += Vec2{0, -s.gravity * p.age};
    p.position += p.velocity * p.age;
    p.rotation += p.rotationSpeed * p.age;
    _particles.push_back(p);
}

float ParticleSystem::CurrentSize(const Particle& p) const {
    return p.startSize * _settings.sizeOverLifetime.Evaluate(p.age / p.lifetime);
}

Color ParticleSystem::CurrentColor(const Particle& p) const {
    const Color c = _settings.colorOverLifetime.Evaluate(p.age / p.lifetime);
    const Color& s = _settings.startColor;
    return {s.r * c.r, s.g * c.g, s.b * c.b, s.a * c.a};
}

Vec2 ParticleSystem::WorldPosition(const Particle& p) const {
    if (_settings.space == SimulationSpace::World) return p.position;
    return transform().TransformPoint(p.position).xy();
}

void ParticleSystem::Draw(DrawContext& ctx) {
    if (_particles.empty() || _settings.sprite.empty()) return;
    // The cached asset belongs to one device and one path, so a change of either fetches it again.
    if (!_asset || _assetDevice != ctx.device.serial() || _assetPath != _settings.sprite) {
        _asset = ctx.device.sprites().Asset(_settings.sprite);
        _assetDevice = ctx.device.serial();
        _assetPath = _settings.sprite;
    }
    const bool local = _settings.space == SimulationSpace::Local;
    const Transform& t = transform();
    // World particles had the object's rotation added at birth; adding it here too would double
    // it. The absolute value keeps a mirrored object's sprites at a positive size.
    const float scale = local ? std::fabs(t.lossyScale().x) : 1.0f;
    const float spin = local ? t.rotation() : 0.0f;
    const float ppu = ctx.view.pixelsPerUnit;
    SpriteDraw d;
    d.blend = _settings.blend;
    for (const Particle& p : _particles) {
        const float size = CurrentSize(p) * scale * ppu;
        d.center = ctx.view.ToScreen(WorldPosition(p));
        d.size = {size, size};
        d.rotation = p.rotation + spin;
        d.color = CurrentColor(p);
        ctx.device.DrawSprite(*_asset, d);
    }
}

}  // namespace Engine
