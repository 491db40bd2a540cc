/*
 * Moves values over time. Factories on Tween and Sequence take a node from a slot pool and return
 * a handle made of system serial, slot and generation. OnUpdate adds the frame time to running
 * top-level nodes and calls Goto, which begins a node after its delay and then writes a value
 * through Apply, or walks a sequence's children through RunSequence and back into Goto. End
 * releases a node before running its callbacks, and BusyScope delays the reuse of its slot until
 * the outermost operation is over. Timing must be set before a tween begins or joins a sequence,
 * because AddChild copies it into the parent's timeline.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace Engine {

namespace {

// Stands for "no slot": the parent of a top-level node, or the slot of a sequence child that is a
// plain callback.
constexpr uint32_t kNone = 0xffffffffu;
// Float frame times seldom sum to an end time exactly; this little short of it counts as there.
constexpr double kEpsilon = 1e-6;
// One huge frame over a tiny endless sequence runs at most this many whole loops; the rest are
// skipped rather than stalling the frame.
constexpr int kMaxLoopsPerStep = 1000;

// Handles name their system by a serial, so that a handle outliving its world reads as ended.
std::vector<TweenSystem*>& Systems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}

// Brings an angle into the range above -180 up to and including 180, the shortest turn to the same
// heading: 270 gives -90, -340 gives 20 and -180 gives 180.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

// User code (callbacks, getters, setters) must not unwind through the frame loop.
template <class Fn>
void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string("Tween callback failed: ") + e.what());
    } catch (...) {
        Log::Error("Tween callback failed with an unknown exception");
    }
}

// Negative, infinite and NaN times become 0 with a warning, so the timeline arithmetic further
// down can rely on finite values of 0 or more.
double ValidTime(float seconds, const char* operation, const char* what) {
    if (std::isfinite(seconds) && seconds >= 0) return seconds;
    Log::Warning(std::string(operation) + ": " + what + " " + std::to_string(seconds) +
                 " is not a time of 0 or more seconds; using 0");
    return 0;
}

// For tweens without a target object, which have no other way to find their world. Callers get
// null when no world runs and return an empty handle.
TweenSystem* CurrentSystem(const char* operation) {
    World* world = World::Current();
    if (!world) {
        Log::Error(std::string(operation) + ": no world is running; nothing is tweened");
        return nullptr;
    }
    return &world->System<TweenSystem>();
}

TweenSystem& SystemOf(GameObject& target) {
    return target.world().System<TweenSystem>();
}

}  // namespace

// Maps linear progress to eased progress, with 0 and 1 mapping to themselves. The in-out forms
// join two mirrored halves that meet at 0.5: InOutQuad gives 2 * 0.0625 = 0.125 at t = 0.25 and 1
// - 0.125 = 0.875 at t = 0.75.
float EaseValue(Ease ease, float t) {
    t = Clamp01(t);
    const float u = 1.0f - t;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return t * t;
        case Ease::OutQuad:
            return 1.0f - u * u;
        case Ease::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * u * u;
        case Ease::InCubic:
            return t * t * t;
        case Ease::OutCubic:
            return 1.0f - u * u * u;
        case Ease::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u;
    }
    return t;
}

// ---- storage ---------------------------------------------------------------------------------

enum class TweenSystem::Property : uint8_t {
    // The kind decides which accessors Read and Write use. Kinds with a single number, such as
    // PositionY, Rotation and Float, carry it in the x of a Vec3 whatever axis they drive, so
    // Begin and Apply can handle them like full vectors.
    Position,
    PositionX,
    PositionY,
    LocalPosition,
    LocalX,
    LocalY,
    Scale,
    ScaleX,
    ScaleY,
    Rotation,
    LocalRotation,
    Path,
    LocalPath,
    Float,
    Vector,
};

// One entry on a sequence's timeline. Start times count from the beginning of a loop of the
// sequence, with the sequence's own delay left out.
struct TweenSystem::Child {
    uint32_t slot = kNone;  // a nested tween or sequence; kNone for a callback
    double start = 0;
    double span = 0;  // its delay and every loop
    std::function<void()> callback;
    bool done = false;  // in the sequence's current loop
};

// One tween or sequence. Slots are reused, so everything but the identity is reset on release;
// vectors keep their capacity for the next occupant.
struct TweenSystem::Node {
    // Starts at 1 and skips 0 when it wraps, so an endedGeneration of 0 means that no occupant of
    // this slot has ended yet.
    uint32_t generation = 1;
    bool live = false;
    uint32_t endedGeneration = 0;  // outcome of the last occupant that ended
    bool endedComplete = false;

    bool sequence = false;
    Property property = Property::Float;
    Ease ease = kDefaultEase;
    LoopType loopType = LoopType::Restart;
    RotateMode rotateMode = RotateMode::Shortest;
    bool relative = false;
    bool closedPath = false;
    bool fixedFrom = false;  // `from` was given, not read at the start
    // Separates a tween that never had a target from one whose target is gone: the first runs on,
    // while the second ends with TargetDestroyed when it is top level.
    bool hasTarget = false;
    bool paused = false;
    bool begun = false;
    int loops = 1;
    double duration = 0;  // one loop; a sequence's timeline
    double delay = 0;
    // The slot of the containing sequence. A node with a parent is driven by that sequence alone,
    // and OnUpdate passes over it.
    uint32_t parent = kNone;
    Handle<GameObject> target;
    Vec3 to;        // as given: end value, or delta when relative
    Vec3 from;      // read when the tween begins
    Vec3 end;       // interpolation end
    Vec3 endExact;  // written at the very end (a short turn to 10 degrees ends on 10, not 370)
    std::function<float()> getFloat;
    std::function<void(float)> setFloat;
    std::function<Vec3()> getVector;
    std::function<void(Vec3)> setVector;
    std::vector<Vec3> path;         // authored points; from the start on, the whole polyline
    std::vector<float> pathLength;  // distance along the polyline at each of its points
    std::vector<Child> children;    // ordered by start time
    double lastStart = 0;           // where Join puts the next tween
    // Saves walking the finished front of a long sequence again on each frame; Rewind sets it back
    // to 0.
    std::size_t firstPending = 0;   // children before this one are done in the current loop
    int64_t loopIndex = 0;          // sequences: loops finished
    double elapsed = 0;             // top level: seconds played, delay included
    std::vector<std::function<void()>> onComplete;
    std::vector<std::function<void()>> onKill;
    std::vector<std::function<void(TweenEnd)>> onEnd;

    // Timing is fixed once it has begun or sits in a sequence.
    bool Locked() const { return begun || elapsed > 0 || parent != kNone; }

    // Leaves generation, endedGeneration and endedComplete alone, since old handles still compare
    // against them. It runs from Free and not from Release, because End goes on reading the
    // callback lists after the release. A new per-tween field has to be reset here, or the next
    // occupant of the slot inherits its value.
    void Reset() {
        live = false;
        sequence = false;
        property = Property::Float;
        ease = kDefaultEase;
        loopType = LoopType::Restart;
        rotateMode = RotateMode::Shortest;
        relative = closedPath = fixedFrom = hasTarget = paused = begun = false;
        loops = 1;
        duration = delay = 0;
        parent = kNone;
        target.Reset();
        to = from = end = endExact = Vec3{};
        getFloat = nullptr;
        setFloat = nullptr;
        getVector = nullptr;
        setVector = nullptr;
        path.clear();
        pathLength.clear();
        children.clear();
        lastStart = 0;
        firstPending = 0;
        loopIndex = 0;
        elapsed = 0;
        onComplete.clear();
        onKill.clear();
        onEnd.clear();
    }
};

// Slots that end while callbacks may still be running are freed once the outermost operation
// is done, so no callback ever runs out of freed storage.
class TweenSystem::BusyScope {
public:
    explicit BusyScope(TweenSystem& system) : _system(system) { ++_system._busy; }
    ~BusyScope() {
        if (--_system._busy == 0) _system.FlushReleases();
    }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

private:
    TweenSystem& _system;
};

// The serial is the index in Systems() plus 1, which leaves 0 free to mean no system. The ring is
// resized and not merely reserved, because PushFree writes to it by index.
TweenSystem::TweenSystem(World& world) : _world(&world) {
    Systems().push_back(this);
    _serial = static_cast<uint32_t>(Systems().size());
    _nodes.reserve(256);
    _active.reserve(256);
    _releasing.reserve(256);
    _freeRing.resize(256);
}

TweenSystem::~TweenSystem() {
    // The entry is cleared but kept, so later systems keep their serials and no new system takes
    // this one; handles from here then resolve to null.
    Systems()[_serial - 1] = nullptr;
}

TweenSystem* TweenSystem::FromSerial(uint32_t serial) {
    const auto& systems = Systems();
    return serial > 0 && serial <= systems.size() ? systems[serial - 1] : nullptr;
}

// The gate from a handle or Ref to its node. It gives null for an ended tween, also when the slot
// has a new occupant, because Release has moved the generation on.
TweenSystem::Node* TweenSystem::Live(uint32_t slot, uint32_t generation) const {
    if (slot >= _nodes.size()) return nullptr;
    Node* n = _nodes[slot].get();
    return n->live && n->generation == generation ? n : nullptr;
}

// Used for operations that make sense on a whole timeline only. An ended tween gives null
// silently, while a nested one gives null with a warning.
TweenSystem::Node* TweenSystem::LiveTopLevel(const TweenHandle& h, const char* operation) const {
    Node* n = Live(h._slot, h._generation);
    if (n && n->parent != kNone) {
        Log::Warning(std::string("Tween ") + operation +
                     ": this tween sits in a sequence; control the sequence instead");
        return nullptr;
    }
    return n;
}

bool TweenSystem::Alive(Ref ref) const {
    return Live(ref.slot, ref.generation) != nullptr;
}

// Takes the slot that has been free the longest, or adds a node when none is free. Nodes sit
// behind unique_ptr, so a Node reference held further up the call stack stays valid when the pool
// grows in a callback.
uint32_t TweenSystem::Allocate() {
    uint32_t slot;
    if (_freeCount > 0) {
        slot = _freeRing[_freeHead];
        _freeHead = (_freeHead + 1) % _freeRing.size();
        --_freeCount;
    } else {
        slot = static_cast<uint32_t>(_nodes.size());
        _nodes.push_back(std::make_unique<Node>());
        // Grow the bookkeeping with the pool, so that ending tweens never allocates. The ring
        // is empty here, so it can simply be resized.
        if (_freeRing.size() < _nodes.size()) {
            _freeRing.resize(_nodes.size() * 2);
            _freeHead = 0;
        }
        // A slot can wait here just once before it is freed, so room for as many entries as there
        // are nodes is enough.
        if (_releasing.capacity() < _nodes.size()) _releasing.reserve(_nodes.size() * 2);
    }
    _nodes[slot]->live = true;
    return slot;
}

// Writes behind the last free entry and wraps round: with size 256, head 250 and 10 entries, the
// slot goes to index 4. The ring cannot overflow, as Allocate keeps it at least as large as the
// pool.
void TweenSystem::PushFree(uint32_t slot) {
    _freeRing[(_freeHead + _freeCount) % _freeRing.size()] = slot;
    ++_freeCount;
}

// Ends a node for its handles without running callbacks. Children of a sequence are released with
// it and take over its outcome, so IsComplete on a child handle answers like the sequence. The
// early return makes a second release of the same occupant harmless.
void TweenSystem::Release(uint32_t slot, bool complete) {
    Node& n = *_nodes[slot];
    if (!n.live) return;
    n.live = false;
    n.endedGeneration = n.generation;
    n.endedComplete = complete;
    // From here on, handles and Refs to the old occupant no longer match. The wrap from the
    // largest value goes to 1 and not to 0.
    if (++n.generation == 0) n.generation = 1;
    for (const Child& c : n.children) {
        if (c.slot != kNone) Release(c.slot, complete);
    }
    _releasing.push_back(slot);
    if (_busy == 0) FlushReleases();
}

// Reset destroys the stored functions, so this must wait until none of them can still be running.
void TweenSystem::Free(uint32_t slot) {
    _nodes[slot]->Reset();
    PushFree(slot);
}

void TweenSystem::FlushReleases() {
    for (uint32_t slot : _releasing)
        Free(slot);
    _releasing.clear();
}

// The single way for a top-level node to end. Completed runs onComplete and Killed runs onKill,
// each followed by onEnd; TargetDestroyed runs onEnd alone.
void TweenSystem::End(uint32_t slot, TweenEnd how) {
    BusyScope busy(*this);
    // This reference outlives the Release below because the BusyScope holds back the reset. The
    // lists cannot grow while they are walked either, as the released node no longer answers to
    // Live.
    Node& n = *_nodes[slot];
    if (!n.live) return;
    // Ended for every handle before any callback runs: the callbacks may kill, start or query
    // tweens freely, this one included.
    Release(slot, how == TweenEnd::Completed);
    if (how == TweenEnd::Completed) {
        for (const auto& fn : n.onComplete)
            Guarded(fn);
    } else if (how == TweenEnd::Killed) {
        for (const auto& fn : n.onKill)
            Guarded(fn);
    }
    for (const auto& fn : n.onEnd)
        Guarded([&] { fn(how); });
}

// Completes a tween at once: it moves the clock to the end, lets Goto write the final values and
// fire what is left on a sequence's timeline, then ends the node. A tween still in its delay
// begins here first. The caller must have checked that ref is alive.
void TweenSystem::Finish(Ref ref) {
    BusyScope busy(*this);
    Node& n = *_nodes[ref.slot];
    if (n.hasTarget && !n.target) return End(ref.slot, TweenEnd::TargetDestroyed);
    if (n.loops < 0) {
        // Endless: to the end of the loop under way.
        const double played = std::max(0.0, n.elapsed - n.delay);
        // With a duration of 2, a delay of 1 and 6 seconds elapsed, 5 were played, so loop index 2
        // is under way. The loop count becomes 3 and the clock below moves to 1 + 2 * 3 = 7.
        const double loop = n.duration > 0 ? std::floor(played / n.duration) : 0.0;
        n.loops = static_cast<int>(std::min(loop + 1.0, static_cast<double>(INT_MAX)));
    }
    n.elapsed = std::max(n.elapsed, n.delay + n.duration * n.loops);
    // Callbacks and setters run inside Goto and may end this very tween; the second test keeps its
    // end from being handled twice.
    if (Goto(ref.slot, n.elapsed, ref) != Step::Stopped && Alive(ref))
        End(ref.slot, TweenEnd::Completed);
}

// ---- creation --------------------------------------------------------------------------------

Tween TweenSystem::Create(Property property, GameObject* target, Vec3 to, float duration,
                          const char* operation) {
    // The start value is not read here. Begin reads it after the delay, so a tween created early
    // still starts from where its target is by then.
    const uint32_t slot = Allocate();
    Node& n = *_nodes[slot];
    n.property = property;
    if (target) {
        n.target = target;
        n.hasTarget = true;
    }
    n.to = to;
    n.duration = ValidTime(duration, operation, "duration");
    // Tweens created for a sequence are listed too. Once AddChild has given them a parent, the
    // next OnUpdate drops them from the list.
    _active.push_back({slot, n.generation});
    return Tween(_serial, slot, n.generation);
}

Sequence TweenSystem::CreateSequence(GameObject* target) {
    const uint32_t slot = Allocate();
    Node& n = *_nodes[slot];
    // The duration stays 0 and grows as children, callbacks and intervals are added.
    n.sequence = true;
    if (target) {
        n.target = target;
        n.hasTarget = true;
    }
    _active.push_back({slot, n.generation});
    return Engine::Sequence(_serial, slot, n.generation);
}

// Puts a tween or nested sequence on the timeline of seq. Both must still be unlocked, which also
// rules out cycles: once A contains B, B is locked by its parent and can no longer take A. An
// ended sequence is ignored without a warning.
void TweenSystem::AddChild(const Engine::Sequence& seq, const TweenHandle& child, Place where,
                           float atTime, const char* operation) {
    Node* sn = Live(seq._slot, seq._generation);
    if (!sn) return;
    auto refuse = [operation](const char* why) {
        Log::Warning(std::string(operation) + ": " + why + "; not added");
    };
    if (sn->Locked()) return refuse("the sequence has begun or sits in another sequence");
    Node* cn = child._system == _serial ? Live(child._slot, child._generation) : nullptr;
    if (!cn) return refuse("the tween has ended or belongs to another world");
    if (cn == sn) return refuse("a sequence cannot contain itself");
    if (cn->Locked()) return refuse("the tween has begun or sits in another sequence");
    // An endless child has no finite span, so nothing could be placed after it.
    if (cn->loops < 0) {
        Log::Warning(std::string(operation) +
                     ": endless loops cannot sit in a sequence; the tween plays once");
        cn->loops = 1;
    }
    Child c;
    c.slot = child._slot;
    // A delay of 0.5 and 3 loops of 2 seconds give a span of 6.5. The number stays right because a
    // child with a parent is locked against changes of timing.
    c.span = cn->delay + cn->duration * cn->loops;
    // Appending tweens of 1 and 2 seconds starts them at 0 and 1 and makes the duration 3. Joining
    // one of 4 seconds then starts it at 1 too and stretches the duration to 5, where the next
    // append goes.
    switch (where) {
        case Place::Append:
            c.start = sn->duration;
            sn->lastStart = c.start;
            break;
        case Place::Join:
            c.start = sn->lastStart;
            break;
        case Place::Insert:
            c.start = ValidTime(atTime, operation, "time");
            sn->lastStart = c.start;
            break;
    }
    sn->duration = std::max(sn->duration, c.start + c.span);
    cn->parent = seq._slot;
    // The sequence takes the first target it meets. It is then found by KillTweensOf and its
    // siblings for that object, and ends when the object is destroyed.
    if (!sn->hasTarget && cn->hasTarget) {
        sn->target = cn->target;
        sn->hasTarget = true;
    }
    // upper_bound places the new child behind those with an equal start, so they run in the order
    // they were added. RunSequence relies on this sorting to stop at the first child that is not
    // due.
    auto at = std::upper_bound(sn->children.begin(), sn->children.end(), c.start,
                               [](double start, const Child& x) { return start < x.start; });
    sn->children.insert(at, std::move(c));
}

void TweenSystem::AddCallback(const Engine::Sequence& seq, bool append, float atTime,
                              std::function<void()> fn, const char* operation) {
    Node* sn = Live(seq._slot, seq._generation);
    if (!sn) return;
    if (sn->Locked()) {
        Log::Warning(std::string(operation) +
                     ": the sequence has begun or sits in another sequence; not added");
        return;
    }
    // An empty std::function would throw when the sequence reaches it, so it is turned away here.
    if (!fn) {
        Log::Warning(std::string(operation) + ": no function given; not added");
        return;
    }
    Child c;
    c.callback = std::move(fn);
    // A callback takes up no time: appended after 2 seconds of tweens it sits at 2 and the
    // duration stays 2. Inserted later than the end, it lengthens the sequence. lastStart is left
    // alone, so a following Join still lines up with the last tween.
    c.start = append ? sn->duration : ValidTime(atTime, operation, "time");
    sn->duration = std::max(sn->duration, c.start);
    auto at = std::upper_bound(sn->children.begin(), sn->children.end(), c.start,
                               [](double start, const Child& x) { return start < x.start; });
    sn->children.insert(at, std::move(c));
}

void TweenSystem::AddInterval(const Engine::Sequence& seq, float seconds) {
    Node* sn = Live(seq._slot, seq._generation);
    if (!sn) return;
    if (sn->Locked()) {
        Log::Warning(
            "Sequence::AppendInterval: the sequence has begun or sits in another sequence; "
            "not added");
        return;
    }
    // Moves the end alone. An Append afterwards starts behind the gap, while a Join still starts
    // with the previous tween.
    sn->duration += ValidTime(seconds, "Sequence::AppendInterval", "interval");
}

// ---- running ---------------------------------------------------------------------------------

void TweenSystem::OnUpdate(const Time& time) {
    // Held for the whole pass, so a slot that ends during it cannot get a new occupant before the
    // list has been cleaned up.
    BusyScope busy(*this);
    const double dt = time.deltaTime;
    const std::size_t count = _active.size();  // tweens started by callbacks begin next frame
    for (std::size_t i = 0; i < count; ++i) {
        // Copied, because a callback that starts a tween appends to _active and may move its
        // storage.
        const Ref ref = _active[i];
        Node& n = *_nodes[ref.slot];
        if (!n.live || n.generation != ref.generation || n.parent != kNone) continue;
        // Tested before the pause, so a paused tween ends as well when its target is gone.
        if (n.hasTarget && !n.target) {
            End(ref.slot, TweenEnd::TargetDestroyed);
            continue;
        }
        if (n.paused || dt <= 0) continue;
        n.elapsed += dt;
        // A setter may have killed the tween during Goto, and a plain tween still reports Finished
        // then.
        if (Goto(ref.slot, n.elapsed, ref) == Step::Finished && Alive(ref))
            End(ref.slot, TweenEnd::Completed);
    }
    // In place, so that this allocates nothing.
    std::erase_if(_active, [this](const Ref& r) {
        // Drops entries that have ended, whose slot was taken over, or that now belong to a
        // sequence.
        const Node& n = *_nodes[r.slot];
        return !n.live || n.generation != r.generation || n.parent != kNone;
    });
}

// t: seconds since the node was started, its delay included; only ever moves forward, except
// that a sequence rewinds its children at each new loop.
TweenSystem::Step TweenSystem::Goto(uint32_t slot, double t, Ref root) {
    Node& n = *_nodes[slot];
    // The delay still runs, so nothing is read or written. The tolerance lets a sum of frame times
    // that falls just short of the delay count as having reached it.
    if (t + kEpsilon < n.delay) return Step::Running;
    if (!n.begun) Begin(n);
    const double played = std::max(0.0, t - n.delay);
    const double d = n.duration;
    bool finished = false;
    int64_t loop = 0;
    double local = d;
    // Tested before the division so that the end belongs to the last loop: with 3 loops of 2
    // seconds, 6 played gives loop 2 with local 2, not loop 3 with local 0. At 5 seconds the
    // branch below gives loop 2 with local 1. A duration of 0 finishes here at once.
    if (n.loops >= 0 && played + kEpsilon >= d * n.loops) {
        finished = true;
        loop = n.loops - 1;
    } else if (d > 0) {
        loop = static_cast<int64_t>(std::floor(played / d));
        local = played - static_cast<double>(loop) * d;
    }
    if (!n.sequence) {
        float fraction = d > 0 ? static_cast<float>(local / d) : 1.0f;
        // Odd loops run backwards: a quarter of the way into loop 1 gives 0.75. The ease is
        // applied later, so the way back retraces the same eased values, and an even number of
        // loops ends on the start value.
        if (n.loopType == LoopType::Yoyo && (loop & 1)) fraction = 1.0f - fraction;
        Apply(n, fraction);
        return finished ? Step::Finished : Step::Running;
    }
    // A frame may span several loops of a sequence. Each is played to its full length so that its
    // callbacks fire, and then rewound. With loops of 0.5 seconds, a jump from 0 to 1.25 plays two
    // whole loops and then 0.25 of the third.
    for (int guard = 0; n.loopIndex < loop; ++guard) {
        if (guard == kMaxLoopsPerStep) {
            n.loopIndex = loop;
            Rewind(n);
            break;
        }
        if (RunSequence(n, d, root) == Step::Stopped) return Step::Stopped;
        Rewind(n);
        ++n.loopIndex;
    }
    // The last loop is not rewound, which leaves the children on their end values.
    if (RunSequence(n, local, root) == Step::Stopped) return Step::Stopped;
    return finished ? Step::Finished : Step::Running;
}

// Brings the children up to p, the time within the current loop. Stopped means that a callback or
// setter ended the root; its whole tree is released then, so callers unwind without touching it
// further. The BusyScope in OnUpdate or Finish keeps the nodes readable until they have.
TweenSystem::Step TweenSystem::RunSequence(Node& n, double p, Ref root) {
    for (std::size_t i = n.firstPending; i < n.children.size(); ++i) {
        Child& c = n.children[i];  // stable: a begun sequence takes no new children
        // Short children can be done while an earlier, longer one still runs, so firstPending
        // alone does not filter them out.
        if (c.done) continue;
        if (c.start > p + kEpsilon) break;
        if (c.slot == kNone) {
            // Marked before the call, because the callback may complete the sequence through its
            // handle. That walks this list again from within and must not fire the same callback
            // twice.
            c.done = true;
            Guarded(c.callback);
        } else {
            // The tolerance above can let p fall just short of the start, and a long frame can
            // pass the end. Clamping covers both and brings a passed child exactly to its end.
            const Step step = Goto(c.slot, std::clamp(p - c.start, 0.0, c.span), root);
            if (step == Step::Stopped) return Step::Stopped;
            if (step == Step::Finished) {
                c.done = true;
                // A nested tween is not ended by itself, since the sequence may loop over it
                // again. Its completion callbacks therefore run here, once per loop of the
                // sequence.
                for (const auto& fn : _nodes[c.slot]->onComplete) {
                    Guarded(fn);
                    if (!Alive(root)) return Step::Stopped;
                }
            }
        }
        // Covers setters as well: a child that is still running may have ended the root while
        // writing its value.
        if (!Alive(root)) return Step::Stopped;
    }
    // Advances over an unbroken run of finished children and stops at the first one still open.
    while (n.firstPending < n.children.size() && n.children[n.firstPending].done)
        ++n.firstPending;
    return Step::Running;
}

// A new loop: children play again from their start values (read once, when they first began).
void TweenSystem::Rewind(Node& n) {
    n.firstPending = 0;
    for (Child& c : n.children) {
        c.done = false;
        if (c.slot == kNone) continue;
        // A plain tween needs no reset, as its value follows from the time passed to Goto. A
        // nested sequence keeps progress of its own and is rewound all the way down.
        Node& child = *_nodes[c.slot];
        if (child.sequence) {
            child.loopIndex = 0;
            Rewind(child);
        }
    }
}

// Runs once per occupant, called by Goto when the delay is over, and settles the start and end
// values for all later loops.
void TweenSystem::Begin(Node& n) {
    n.begun = true;
    if (n.loops < 0 && n.duration <= 0) {
        Log::Warning("Tween: endless loops need a duration above 0; playing once");
        n.loops = 1;
    }
    // A sequence has no value of its own, and Read would go through a missing target. A nested
    // tween whose target is gone is left without values, and Apply skips it while the sequence
    // runs on.
    if (n.sequence || (n.hasTarget && !n.target)) return;
    const Vec3 start = n.fixedFrom ? n.from : Read(n);
    n.from = start;
    switch (n.property) {
        case Property::Path:
        case Property::LocalPath: {
            // Capacity for the start (and the way back) was reserved at creation.
            if (n.relative) {
                for (Vec3& p : n.path)
                    p += start;
            }
            // A start at the origin and points (3,0) and (3,4) give the distances 0, 3 and 7. A
            // closed path adds the start again and reaches 12. Every point has its own entry in
            // pathLength, which Apply relies on.
            n.path.insert(n.path.begin(), start);
            if (n.closedPath) n.path.push_back(start);
            float total = 0;
            n.pathLength.push_back(0);
            for (std::size_t i = 1; i < n.path.size(); ++i) {
                total += Vec3::Distance(n.path[i - 1], n.path[i]);
                n.pathLength.push_back(total);
            }
            n.end = n.endExact = n.path.back();
            break;
        }
        case Property::Rotation:
        case Property::LocalRotation: {
            const float goal = n.relative ? start.x + n.to.x : n.to.x;
            // Turning from 350 to 10 gives a delta of -340, which wraps to 20, so the
            // interpolation runs up to 370 and the final write sets 10. Relative turns and the
            // other mode keep the full delta: from 0 to 720 is two whole turns.
            float delta = goal - start.x;
            if (!n.relative && n.rotateMode == RotateMode::Shortest) delta = WrapDegrees(delta);
            n.end = {start.x + delta, 0, 0};
            n.endExact = {goal, 0, 0};
            break;
        }
        default:
            n.end = n.endExact = n.relative ? start + n.to : n.to;
            break;
    }
}

void TweenSystem::Apply(Node& n, float fraction) {
    if (n.hasTarget && !n.target) return;
    // Both ends are written as stored, so rounding in the interpolation cannot leave the target
    // slightly off.
    if (fraction >= 1.0f) return Write(n, n.endExact);
    if (fraction <= 0.0f) return Write(n, n.from);
    const float e = EaseValue(n.ease, fraction);
    if (n.property != Property::Path && n.property != Property::LocalPath)
        return Write(n, n.from + (n.end - n.from) * e);
    const float total = n.pathLength.empty() ? 0.0f : n.pathLength.back();
    // A path without length, because no points were given or they coincide with the start, holds
    // the target at its start.
    if (total <= 0) return Write(n, n.from);
    const float distance = e * total;
    // Finds the first vertex beyond the distance. The leading 0 in pathLength keeps i at 1 or
    // more, and b is greater than a even when points repeat, so the division is defined. With
    // distances 0, 3 and 7 and e = 0.5, 3.5 lies in the leg from 3 to 7, at 0.5 / 4 = 0.125 of it.
    const std::size_t i = static_cast<std::size_t>(
        std::upper_bound(n.pathLength.begin(), n.pathLength.end(), distance) -
        n.pathLength.begin());
    // Reached when the eased progress rounds up to 1, where no vertex lies beyond the distance.
    if (i >= n.path.size()) return Write(n, n.path.back());
    const float a = n.pathLength[i - 1], b = n.pathLength[i];
    Write(n, Vec3::Lerp(n.path[i - 1], n.path[i], (distance - a) / (b - a)));
}

// Gets the current value in the same layout that Write takes. A missing or throwing getter leaves
// the default vector.
Vec3 TweenSystem::Read(Node& n) const {
    Vec3 v;
    switch (n.property) {
        case Property::Float:
            if (n.getFloat) Guarded([&] { v.x = n.getFloat(); });
            return v;
        case Property::Vector:
            if (n.getVector) Guarded([&] { v = n.getVector(); });
            return v;
        default:
            break;
    }
    // The remaining kinds need a living target, which Begin checks before it calls Read.
    const Transform& tr = n.target->transform();
    switch (n.property) {
        case Property::Position:
        case Property::Path:
            return tr.position();
        case Property::PositionX:
            return {tr.position().x, 0, 0};
        case Property::PositionY:
            return {tr.position().y, 0, 0};
        case Property::LocalPosition:
        case Property::LocalPath:
            return tr.localPosition();
        case Property::LocalX:
            return {tr.localPosition().x, 0, 0};
        case Property::LocalY:
            return {tr.localPosition().y, 0, 0};
        case Property::Scale:
            return tr.localScale();
        case Property::ScaleX:
            return {tr.localScale().x, 0, 0};
        case Property::ScaleY:
            return {tr.localScale().y, 0, 0};
        case Property::Rotation:
            return {tr.rotation(), 0, 0};
        case Property::LocalRotation:
            return {tr.localRotation(), 0, 0};
        default:
            return v;
    }
}

// The counterpart of Read. Apply has checked a bound target before coming here, so the transform
// kinds can use it directly.
void TweenSystem::Write(Node& n, Vec3 v) {
    switch (n.property) {
        case Property::Float:
            if (n.setFloat) Guarded([&] { n.setFloat(v.x); });
            return;
        case Property::Vector:
            if (n.setVector) Guarded([&] { n.setVector(v); });
            return;
        default:
            break;
    }
    Transform& tr = n.target->transform();
    switch (n.property) {
        case Property::Position:
        case Property::Path:
            return tr.SetPosition(v);
        // The other axes are read afresh for each write, so a MoveX and a MoveY on the same object
        // can run together without undoing each other.
        case Property::PositionX: {
            Vec3 p = tr.position();
            p.x = v.x;
            return tr.SetPosition(p);
        }
        case Property::PositionY: {
            Vec3 p = tr.position();
            // The number travels in x although it drives y.
            p.y = v.x;
            return tr.SetPosition(p);
        }
        case Property::LocalPosition:
        case Property::LocalPath:
            return tr.SetLocalPosition(v);
        case Property::LocalX: {
            Vec3 p = tr.localPosition();
            p.x = v.x;
            return tr.SetLocalPosition(p);
        }
        case Property::LocalY: {
            Vec3 p = tr.localPosition();
            p.y = v.x;
            return tr.SetLocalPosition(p);
        }
        case Property::Scale:
            return tr.SetLocalScale(v);
        case Property::ScaleX: {
            Vec3 s = tr.localScale();
            s.x = v.x;
            return tr.SetLocalScale(s);
        }
        case Property::ScaleY: {
            Vec3 s = tr.localScale();
            s.y = v.x;
            return tr.SetLocalScale(s);
        }
        case Property::Rotation:
            return tr.SetRotation(v.x);
        case Property::LocalRotation:
            return tr.SetLocalRotation(v.x);
        default:
            return;
    }
}

// ---- per target ------------------------------------------------------------------------------

int TweenSystem::KillTweensOf(const GameObject& target, bool complete) {
    // Holds back the freeing of slots until the walk is over, as each end may run callbacks that
    // kill or start tweens.
    BusyScope busy(*this);
    int affected = 0;
    const std::size_t count = _active.size();  // not those that completion callbacks start
    for (std::size_t i = 0; i < count; ++i) {
        const Ref ref = _active[i];
        const Node* n = Live(ref.slot, ref.generation);
        // Nested tweens are passed over even when they drive this object. A sequence is matched by
        // its own target, which is the one given at creation or else the first that a child
        // brought in.
        if (!n || n->parent != kNone || !n->hasTarget || n->target.Get() != &target) continue;
        ++affected;
        if (complete) {
            Finish(ref);
        } else {
            End(ref.slot, TweenEnd::Killed);
        }
    }
    return affected;
}

// The count includes tweens that were already paused. No callback runs here, so the list can be
// walked by reference.
int TweenSystem::PauseTweensOf(const GameObject& target) {
    int affected = 0;
    for (const Ref& ref : _active) {
        Node* n = Live(ref.slot, ref.generation);
        if (!n || n->parent != kNone || !n->hasTarget || n->target.Get() != &target) continue;
        n->paused = true;
        ++affected;
    }
    return affected;
}

int TweenSystem::ResumeTweensOf(const GameObject& target) {
    int affected = 0;
    for (const Ref& ref : _active) {
        Node* n = Live(ref.slot, ref.generation);
        if (!n || n->parent != kNone || !n->hasTarget || n->target.Get() != &target) continue;
        n->paused = false;
        ++affected;
    }
    return affected;
}

// Counts paused and delayed tweens too, and a sequence as one.
int TweenSystem::CountTweensOf(const GameObject& target) const {
    int found = 0;
    for (const Ref& ref : _active) {
        const Node* n = Live(ref.slot, ref.generation);
        if (n && n->parent == kNone && n->hasTarget && n->target.Get() == &target) ++found;
    }
    return found;
}

std::size_t TweenSystem::ActiveCount() const {
    std::size_t found = 0;
    // _active may still hold ended or nested entries until the next OnUpdate, so its size would be
    // too high.
    for (const Ref& ref : _active) {
        const Node* n = Live(ref.slot, ref.generation);
        if (n && n->parent == kNone) ++found;
    }
    return found;
}

// ---- handles ---------------------------------------------------------------------------------

TweenSystem* TweenHandle::System() const {
    return TweenSystem::FromSerial(_system);
}

// Also true while the tween is paused, waits in its delay or sits in a sequence.
bool TweenHandle::IsActive() const {
    const TweenSystem* s = System();
    return s && s->Live(_slot, _generation);
}

bool TweenHandle::IsPlaying() const {
    const TweenSystem* s = System();
    const TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    if (!n) return false;
    // Goto does not look at the pause flag of a nested node, so the outermost sequence decides for
    // everything inside it.
    while (n->parent != kNone)
        n = s->_nodes[n->parent].get();
    return !n->paused;
}

bool TweenHandle::IsComplete() const {
    const TweenSystem* s = System();
    if (!s || _slot >= s->_nodes.size()) return false;
    // Reads the slot without Live, which gives null for an ended tween. The answer lasts until a
    // later occupant of the slot ends and overwrites the outcome.
    const TweenSystem::Node& n = *s->_nodes[_slot];
    return n.endedGeneration == _generation && n.endedComplete;
}

void TweenHandle::Pause() {
    TweenSystem* s = System();
    if (auto* n = s ? s->LiveTopLevel(*this, "Pause") : nullptr) n->paused = true;
}

void TweenHandle::Play() {
    TweenSystem* s = System();
    if (auto* n = s ? s->LiveTopLevel(*this, "Play") : nullptr) n->paused = false;
}

// With complete set, the target jumps to the final value and the completion callbacks run.
// Otherwise the values stay as they are and the kill callbacks run.
void TweenHandle::Kill(bool complete) {
    TweenSystem* s = System();
    if (!s || !s->LiveTopLevel(*this, "Kill")) return;
    if (complete) {
        s->Finish({_slot, _generation});
    } else {
        s->End(_slot, TweenEnd::Killed);
    }
}

// The count is the total number of plays, so 1 means no repeat.
void TweenHandle::SetLoopsImpl(int loops, LoopType type) {
    TweenSystem* s = System();
    TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    if (!n) return;
    if (n->Locked()) {
        Log::Warning("Tween SetLoops: timing is fixed once it has begun or sits in a sequence");
        return;
    }
    if (loops == 0 || loops < -1) {
        Log::Warning("Tween SetLoops: " + std::to_string(loops) +
                     " is not a loop count (1 and more, or -1 for endless); playing once");
        loops = 1;
    }
    // A sequence's children and callbacks only run forwards within a loop.
    if (n->sequence && type == LoopType::Yoyo) {
        Log::Warning("Sequence SetLoops: a sequence cannot yoyo; it restarts");
        type = LoopType::Restart;
    }
    n->loops = loops;
    n->loopType = type;
}

void TweenHandle::SetDelayImpl(float seconds) {
    TweenSystem* s = System();
    TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    if (!n) return;
    if (n->Locked()) {
        Log::Warning("Tween SetDelay: timing is fixed once it has begun or sits in a sequence");
        return;
    }
    // The delay passes once, before the first loop, and is not repeated between loops.
    n->delay = ValidTime(seconds, "Tween SetDelay", "delay");
}

// Ties the tween to an object's lifetime and to the per-target calls, which is useful for tweens
// made by To or Value. For a tween that drives a transform it also changes the object written to.
// A sequence that already holds the tween keeps the target it has.
void TweenHandle::SetTargetImpl(GameObject& target) {
    TweenSystem* s = System();
    if (TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr) {
        n->target = &target;
        n->hasTarget = true;
    }
}

namespace {
// A running sequence walks its children's callback lists; they must not grow meanwhile.
template <class Node>
bool CallbacksOpen(const Node* n, const char* operation) {
    // An ended tween gets no more callbacks, and no warning is logged for it. A running top-level
    // tween may still take some, because End walks its lists only after the release.
    if (!n) return false;
    if (n->begun && n->parent != kNone) {
        Log::Warning(std::string("Tween ") + operation +
                     ": this tween is running inside a sequence; not added");
        return false;
    }
    return true;
}
}  // namespace

void TweenHandle::OnCompleteImpl(std::function<void()> fn) {
    TweenSystem* s = System();
    TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    // Several functions can be added; they run in the order given.
    if (fn && CallbacksOpen(n, "OnComplete")) n->onComplete.push_back(std::move(fn));
}

void TweenHandle::OnKillImpl(std::function<void()> fn) {
    TweenSystem* s = System();
    TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    if (fn && CallbacksOpen(n, "OnKill")) n->onKill.push_back(std::move(fn));
}

void TweenHandle::OnEndImpl(std::function<void(TweenEnd)> fn) {
    TweenSystem* s = System();
    TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    // These run last, after the completion or kill callbacks, and receive the reason for the end.
    if (fn && CallbacksOpen(n, "OnEnd")) n->onEnd.push_back(std::move(fn));
}

// Allowed at any time. On a running tween the value jumps to the new curve at the next write.
Tween& Tween::SetEase(Ease ease) {
    TweenSystem* s = System();
    if (TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr) n->ease = ease;
    return *this;
}

Tween& Tween::SetRelative(bool relative) {
    TweenSystem* s = System();
    TweenSystem::Node* n = s ? s->Live(_slot, _generation) : nullptr;
    if (!n) return *this;
    // Tests begun and not Locked(), since this affects the end value and not the timing: it may
    // still be set during the delay or inside a sequence that has not reached the tween.
    if (n->begun) {
        Log::Warning("Tween SetRelative: the tween has begun; its end value is already set");
        return *this;
    }
    n->relative = relative;
    return *this;
}

// ---- factories -------------------------------------------------------------------------------

Tween Tween::Move(GameObject& target, Vec3 to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::Position, &target, to, duration,
                                   "Tween::Move");
}
Tween Tween::MoveX(GameObject& target, float to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::PositionX, &target, {to, 0, 0}, duration,
                                   "Tween::MoveX");
}
Tween Tween::MoveY(GameObject& target, float to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::PositionY, &target, {to, 0, 0}, duration,
                                   "Tween::MoveY");
}
Tween Tween::MoveBy(GameObject& target, Vec3 delta, float duration) {
    Tween t = SystemOf(target).Create(TweenSystem::Property::Position, &target, delta, duration,
                                      "Tween::MoveBy");
    // Turns the delta into an offset that Begin adds to the position found at the start.
    t.SetRelative();
    return t;
}
Tween Tween::LocalMove(GameObject& target, Vec3 to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::LocalPosition, &target, to, duration,
                                   "Tween::LocalMove");
}
Tween Tween::LocalMoveX(GameObject& target, float to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::LocalX, &target, {to, 0, 0}, duration,
                                   "Tween::LocalMoveX");
}
Tween Tween::LocalMoveY(GameObject& target, float to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::LocalY, &target, {to, 0, 0}, duration,
                                   "Tween::LocalMoveY");
}
Tween Tween::Scale(GameObject& target, Vec3 to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::Scale, &target, to, duration,
                                   "Tween::Scale");
}
// Applies the factor to z as well as x and y.
Tween Tween::Scale(GameObject& target, float to, float duration) {
    return Scale(target, Vec3{to, to, to}, duration);
}
Tween Tween::ScaleX(GameObject& target, float to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::ScaleX, &target, {to, 0, 0}, duration,
                                   "Tween::ScaleX");
}
Tween Tween::ScaleY(GameObject& target, float to, float duration) {
    return SystemOf(target).Create(TweenSystem::Property::ScaleY, &target, {to, 0, 0}, duration,
                                   "Tween::ScaleY");
}

Tween Tween::Rotate(GameObject& target, float degrees, float duration, RotateMode mode) {
    TweenSystem& s = SystemOf(target);
    Tween t = s.Create(TweenSystem::Property::Rotation, &target, {degrees, 0, 0}, duration,
                       "Tween::Rotate");
    // Live cannot give null here, as the node was created just above.
    s.Live(t._slot, t._generation)->rotateMode = mode;
    return t;
}
Tween Tween::LocalRotate(GameObject& target, float degrees, float duration, RotateMode mode) {
    TweenSystem& s = SystemOf(target);
    Tween t = s.Create(TweenSystem::Property::LocalRotation, &target, {degrees, 0, 0}, duration,
                       "Tween::LocalRotate");
    s.Live(t._slot, t._generation)->rotateMode = mode;
    return t;
}

Tween Tween::Path(GameObject& target, const std::vector<Vec3>& points, float duration,
                  bool closed) {
    TweenSystem& s = SystemOf(target);
    if (points.empty()) Log::Warning("Tween::Path: no points given; the target stays where it is");
    Tween t = s.Create(TweenSystem::Property::Path, &target, {}, duration, "Tween::Path");
    TweenSystem::Node& n = *s.Live(t._slot, t._generation);
    n.path.reserve(points.size() + 2);  // the start and the way back are added when it begins
    n.path.assign(points.begin(), points.end());
    // Together with the room reserved in path, this keeps Begin from allocating in the middle of a
    // frame.
    n.pathLength.reserve(points.size() + 2);
    n.closedPath = closed;
    return t;
}
Tween Tween::LocalPath(GameObject& target, const std::vector<Vec3>& points, float duration,
                       bool closed) {
    TweenSystem& s = SystemOf(target);
    if (points.empty())
        Log::Warning("Tween::LocalPath: no points given; the target stays where it is");
    Tween t = s.Create(TweenSystem::Property::LocalPath, &target, {}, duration, "Tween::LocalPath");
    TweenSystem::Node& n = *s.Live(t._slot, t._generation);
    // The two extra places are for the start and, on a closed path, the return to it.
    n.path.reserve(points.size() + 2);
    n.path.assign(points.begin(), points.end());
    n.pathLength.reserve(points.size() + 2);
    n.closedPath = closed;
    return t;
}

namespace {
// Warns but does not refuse: the tween still runs its full time and fires its callbacks.
void CheckAccessors(bool hasGetter, bool hasSetter, const char* operation) {
    if (!hasGetter) Log::Warning(std::string(operation) + ": no getter given; starting from 0");
    if (!hasSetter) Log::Warning(std::string(operation) + ": no setter given; nothing changes");
}
}  // namespace

Tween Tween::Fade(GameObject& target, std::function<float()> getter,
                  std::function<void(float)> setter, float to, float duration) {
    // The value passes through the two functions alone. The target serves for lifetime and the
    // per-target calls, and its transform is not touched.
    TweenSystem& s = SystemOf(target);
    CheckAccessors(bool(getter), bool(setter), "Tween::Fade");
    Tween t = s.Create(TweenSystem::Property::Float, &target, {to, 0, 0}, duration, "Tween::Fade");
    TweenSystem::Node& n = *s.Live(t._slot, t._generation);
    n.getFloat = std::move(getter);
    n.setFloat = std::move(setter);
    return t;
}

Tween Tween::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                float duration) {
    TweenSystem* s = CurrentSystem("Tween::To");
    // The returned handle has no system behind it, so setters chained onto it do nothing.
    if (!s) return {};
    CheckAccessors(bool(getter), bool(setter), "Tween::To");
    Tween t = s->Create(TweenSystem::Property::Float, nullptr, {to, 0, 0}, duration, "Tween::To");
    TweenSystem::Node& n = *s->Live(t._slot, t._generation);
    n.getFloat = std::move(getter);
    n.setFloat = std::move(setter);
    return t;
}

Tween Tween::To(std::function<Vec3()> getter, std::function<void(Vec3)> setter, Vec3 to,
                float duration) {
    TweenSystem* s = CurrentSystem("Tween::To");
    if (!s) return {};
    CheckAccessors(bool(getter), bool(setter), "Tween::To");
    Tween t = s->Create(TweenSystem::Property::Vector, nullptr, to, duration, "Tween::To");
    TweenSystem::Node& n = *s->Live(t._slot, t._generation);
    // Moved in after the creation, which is early enough because the getter is not called before
    // the tween begins.
    n.getVector = std::move(getter);
    n.setVector = std::move(setter);
    return t;
}

Tween Tween::Value(float from, float to, float duration, std::function<void(float)> setter) {
    TweenSystem* s = CurrentSystem("Tween::Value");
    if (!s) return {};
    // No getter is needed, as the start value is given, so the check for one is switched off.
    CheckAccessors(true, bool(setter), "Tween::Value");
    Tween t =
        s->Create(TweenSystem::Property::Float, nullptr, {to, 0, 0}, duration, "Tween::Value");
    TweenSystem::Node& n = *s->Live(t._slot, t._generation);
    n.from = {from, 0, 0};
    // Makes Begin keep from instead of calling Read.
    n.fixedFrom = true;
    n.setFloat = std::move(setter);
    return t;
}

Sequence Tween::Sequence() {
    TweenSystem* s = CurrentSystem("Tween::Sequence");
    return s ? s->CreateSequence(nullptr) : Engine::Sequence();
}

Sequence Tween::Sequence(GameObject& target) {
    // With a target set from the start, AddChild does not replace it by that of a child.
    return SystemOf(target).CreateSequence(&target);
}

int Tween::KillTweensOf(GameObject& target, bool complete) {
    // A world without a tween system has nothing to kill, and the answer is 0.
    auto* s = target.world().FindSystem<TweenSystem>();
    return s ? s->KillTweensOf(target, complete) : 0;
}
int Tween::PauseTweensOf(GameObject& target) {
    auto* s = target.world().FindSystem<TweenSystem>();
    return s ? s->PauseTweensOf(target) : 0;
}
int Tween::ResumeTweensOf(GameObject& target) {
    auto* s = target.world().FindSystem<TweenSystem>();
    return s ? s->ResumeTweensOf(target) : 0;
}

// Starts the tween at the current end of the timeline. Like the calls below, it does nothing once
// the sequence has ended and returns the sequence for chaining.
Sequence& Sequence::Append(const TweenHandle& tween) {
    if (TweenSystem* s = System())
        s->AddChild(*this, tween, TweenSystem::Place::Append, 0, "Sequence::Append");
    return *this;
}
Sequence& Sequence::Join(const TweenHandle& tween) {
    if (TweenSystem* s = System())
        s->AddChild(*this, tween, TweenSystem::Place::Join, 0, "Sequence::Join");
    return *this;
}
// The time counts from the start of the timeline, and a later Join lines up with this tween.
Sequence& Sequence::Insert(float atTime, const TweenHandle& tween) {
    if (TweenSystem* s = System())
        s->AddChild(*this, tween, TweenSystem::Place::Insert, atTime, "Sequence::Insert");
    return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenSystem* s = System()) s->AddInterval(*this, seconds);
    return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenSystem* s = System())
        s->AddCallback(*this, true, 0, std::move(fn), "Sequence::AppendCallback");
    return *this;
}
// An insertion time beyond the current end is allowed and moves the end there.
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
    if (TweenSystem* s = System())
        s->AddCallback(*this, false, atTime, std::move(fn), "Sequence::InsertCallback");
    return *this;
}

}  // namespace Engine
