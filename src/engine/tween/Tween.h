#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/World.h"

namespace Engine {

// Easing curves: map linear progress 0..1 to eased progress 0..1 (none of them overshoots).
enum class Ease : uint8_t { Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic };
constexpr Ease kDefaultEase = Ease::OutQuad;
float EaseValue(Ease ease, float t);  // t is clamped to 0..1

// Restart jumps back to the start value at each new loop; Yoyo plays every other loop backwards.
// Sequences restart (a yoyo request on a sequence is reported and restarts).
enum class LoopType : uint8_t { Restart, Yoyo };

// Rotating to an angle: the short way round (0 -> 270 turns by -90), or literally from the start
// angle to the end angle, so that 0 -> 360 is one full turn.
enum class RotateMode : uint8_t { Shortest, Beyond360 };

// How a tween or sequence ended, as told to OnEnd.
enum class TweenEnd : uint8_t { Completed, Killed, TargetDestroyed };

class TweenSystem;
class Tween;
class Sequence;

// A weak handle to a tween or sequence owned by the world's TweenSystem. Copies are cheap; once
// the tween has ended (or its world is gone) every call is a no-op and every query reads false.
class TweenHandle {
public:
    TweenHandle() = default;

    bool IsActive() const;   // not ended yet (paused counts as active)
    bool IsPlaying() const;  // active and not paused
    // Ended by completing (not killed, target not destroyed). Reliable until the tween's pooled
    // slot has been reused and that next tween has ended too; waiters should use OnEnd.
    bool IsComplete() const;

    void Pause();
    void Play();
    // Ends the tween without running it further; Kill(true) first jumps to its end (an endless
    // loop to the end of the current loop) and completes it. A tween inside a sequence is
    // controlled through its sequence.
    void Kill(bool complete = false);

    bool operator==(const TweenHandle&) const = default;

protected:
    friend class TweenSystem;
    friend class Sequence;
    TweenHandle(uint32_t system, uint32_t slot, uint32_t generation)
        : _system(system), _slot(slot), _generation(generation) {}

    TweenSystem* System() const;
    void SetLoopsImpl(int loops, LoopType type);
    void SetDelayImpl(float seconds);
    void SetTargetImpl(GameObject& target);
    void OnCompleteImpl(std::function<void()> fn);
    void OnKillImpl(std::function<void()> fn);
    void OnEndImpl(std::function<void(TweenEnd)> fn);

    uint32_t _system = 0;  // 0: no tween
    uint32_t _slot = 0;
    uint32_t _generation = 0;
};

// Settings shared by tweens and sequences, fluent: each returns the handle it was called on.
// Timing settings (loops, delay) are fixed once the tween has begun or sits in a sequence.
template <class Self>
class TweenSettings : public TweenHandle {
public:
    // loops: 1 and more, or -1 for endless.
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        SetLoopsImpl(loops, type);
        return Me();
    }
    Self& SetDelay(float seconds) {
        SetDelayImpl(seconds);
        return Me();
    }
    // The tween ends silently (no callbacks but OnEnd) when the target is destroyed, and is
    // found by KillTweensOf/PauseTweensOf/ResumeTweensOf.
    Self& SetTarget(GameObject& target) {
        SetTargetImpl(target);
        return Me();
    }
    // Runs when it completes. Inside a sequence: each time the sequence runs it to its end.
    Self& OnComplete(std::function<void()> fn) {
        OnCompleteImpl(std::move(fn));
        return Me();
    }
    // Runs when it is killed without completing (not when its target is destroyed).
    Self& OnKill(std::function<void()> fn) {
        OnKillImpl(std::move(fn));
        return Me();
    }
    // Runs exactly once however it ends, after OnComplete/OnKill: the hook for waiters. On
    // TargetDestroyed the target is already gone, so code here must not touch it.
    Self& OnEnd(std::function<void(TweenEnd)> fn) {
        OnEndImpl(std::move(fn));
        return Me();
    }

protected:
    TweenSettings() = default;
    TweenSettings(uint32_t system, uint32_t slot, uint32_t generation)
        : TweenHandle(system, slot, generation) {}

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// A single tween, plus the factories. Durations and delays are scaled game seconds; values are
// read from the target when the tween begins (after its delay), not when it is created.
//
//   Tween::Move(*ship, {0, -5, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([] { ... });
class Tween : public TweenSettings<Tween> {
public:
    Tween() = default;

    Tween& SetEase(Ease ease);
    // Relative: the end value is the start value plus the given one.
    Tween& SetRelative(bool relative = true);

    // Position, world or local; the single-axis forms leave the other axes to whoever moves them.
    static Tween Move(GameObject& target, Vec3 to, float duration);
    static Tween MoveX(GameObject& target, float to, float duration);
    static Tween MoveY(GameObject& target, float to, float duration);
    static Tween MoveBy(GameObject& target, Vec3 delta, float duration);  // relative world move
    static Tween LocalMove(GameObject& target, Vec3 to, float duration);
    static Tween LocalMoveX(GameObject& target, float to, float duration);
    static Tween LocalMoveY(GameObject& target, float to, float duration);
    // Local scale.
    static Tween Scale(GameObject& target, Vec3 to, float duration);
    static Tween Scale(GameObject& target, float to, float duration);
    static Tween ScaleX(GameObject& target, float to, float duration);
    static Tween ScaleY(GameObject& target, float to, float duration);
    // Rotation about z, degrees counter-clockwise.
    static Tween Rotate(GameObject& target, float degrees, float duration,
                        RotateMode mode = RotateMode::Shortest);
    static Tween LocalRotate(GameObject& target, float degrees, float duration,
                             RotateMode mode = RotateMode::Shortest);
    // Along straight segments from where the target is when the tween begins through `points`
    // (world or local), at constant speed before easing; closed goes back to the start.
    static Tween Path(GameObject& target, const std::vector<Vec3>& points, float duration,
                      bool closed = false);
    static Tween LocalPath(GameObject& target, const std::vector<Vec3>& points, float duration,
                           bool closed = false);
    // A float read and written through a getter/setter pair (sprite, image or canvas group
    // alpha), bound to the life of `target`.
    static Tween Fade(GameObject& target, std::function<float()> getter,
                      std::function<void(float)> setter, float to, float duration);
    // Generic values in the current world; bind them to an object with SetTarget.
    static Tween To(std::function<float()> getter, std::function<void(float)> setter, float to,
                    float duration);
    static Tween To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                    float duration);
    static Tween Value(float from, float to, float duration, std::function<void(float)> setter);

    // An empty sequence in the current world, or bound to `target`.
    static Engine::Sequence Sequence();
    static Engine::Sequence Sequence(GameObject& target);

    // Every top-level tween and sequence whose target is `target` (see TweenSystem).
    static int KillTweensOf(GameObject& target, bool complete = false);
    static int PauseTweensOf(GameObject& target);
    static int ResumeTweensOf(GameObject& target);

private:
    friend class TweenSystem;
    Tween(uint32_t system, uint32_t slot, uint32_t generation)
        : TweenSettings(system, slot, generation) {}
};

// A timeline of tweens, intervals and callbacks, built before it begins (at the first update
// after its delay) and fixed from then on.
//
//   auto seq = Tween::Sequence(*ship);
//   seq.Append(Tween::Move(*ship, {0, -5, 0}, 1)).AppendInterval(1).AppendCallback(fn);
//   seq.SetLoops(-1);
//
// A sequence without a target takes the target of the first tween given to it that has one.
class Sequence : public TweenSettings<Sequence> {
public:
    Sequence() = default;

    // After everything already in the sequence (its current end).
    Sequence& Append(const TweenHandle& tween);
    // Alongside the last appended or inserted tween (same start).
    Sequence& Join(const TweenHandle& tween);
    // At a time from the start of the sequence.
    Sequence& Insert(float atTime, const TweenHandle& tween);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float atTime, std::function<void()> fn);

private:
    friend class TweenSystem;
    Sequence(uint32_t system, uint32_t slot, uint32_t generation)
        : TweenSettings(system, slot, generation) {}
};

// Owns and runs every tween of one world: advanced in OnUpdate by the scaled frame time, so time
// scale 0 freezes them all. Storage is pooled: once tweens are running, stepping them allocates
// nothing. Tweens keep running on deactivated targets and end silently when a target is gone.
class TweenSystem : public WorldSystem {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    void OnUpdate(const Time& time) override;

    // Top-level tweens and sequences bound to `target`; they return how many were affected.
    int KillTweensOf(const GameObject& target, bool complete = false);
    int PauseTweensOf(const GameObject& target);
    int ResumeTweensOf(const GameObject& target);
    int CountTweensOf(const GameObject& target) const;  // running or paused
    std::size_t ActiveCount() const;                    // top-level, running or paused

    World& world() const { return *_world; }

private:
    friend class TweenHandle;
    friend class Tween;
    friend class Sequence;

    struct Node;
    struct Child;
    enum class Property : uint8_t;
    enum class Step : uint8_t { Running, Finished, Stopped };
    struct Ref {
        uint32_t slot;
        uint32_t generation;
    };
    class BusyScope;

    static TweenSystem* FromSerial(uint32_t serial);
    Node* Live(uint32_t slot, uint32_t generation) const;
    Node* LiveTopLevel(const TweenHandle& h, const char* operation) const;
    bool Alive(Ref ref) const;
    Tween Create(Property property, GameObject* target, Vec3 to, float duration,
                 const char* operation);
    Engine::Sequence CreateSequence(GameObject* target);
    uint32_t Allocate();
    void PushFree(uint32_t slot);
    void End(uint32_t slot, TweenEnd how);
    void Release(uint32_t slot, bool complete);
    void Free(uint32_t slot);
    void FlushReleases();
    void Finish(Ref ref);

    enum class Place : uint8_t { Append, Join, Insert };
    void AddChild(const Engine::Sequence& seq, const TweenHandle& child, Place where, float atTime,
                  const char* operation);
    void AddCallback(const Engine::Sequence& seq, bool append, float atTime,
                     std::function<void()> fn, const char* operation);
    void AddInterval(const Engine::Sequence& seq, float seconds);

    Step Goto(uint32_t slot, double t, Ref root);
    Step RunSequence(Node& n, double p, Ref root);
    void Rewind(Node& n);
    void Begin(Node& n);
    void Apply(Node& n, float fraction);
    Vec3 Read(Node& n) const;
    void Write(Node& n, Vec3 value);

    World* _world;
    uint32_t _serial;
    std::vector<std::unique_ptr<Node>> _nodes;
    std::vector<Ref> _active;         // top-level tweens and sequences, in creation order
    std::vector<uint32_t> _freeRing;  // free slots, reused oldest first
    std::size_t _freeHead = 0;
    std::size_t _freeCount = 0;
    std::vector<uint32_t> _releasing;  // ended while callbacks may still be on the stack
    int _busy = 0;
};

}  // namespace Engine
