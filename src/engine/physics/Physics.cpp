/*
 * Finds out when colliders begin and stop touching and tells the components of both objects, using
 * Box2D for its trees, shapes and distance tests rather than for simulating bodies. Each fixed
 * step applies the queued body moves, reads the collider transforms, looks for new candidate
 * pairs, tests the pairs and then delivers the sorted events. A collider is known by its slot in
 * the entries table, and pairs, trees and partner lists all refer to that number. A slot is
 * therefore reused only after a step has dropped the pairs that name it.
 */
#include "engine/physics/Physics.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_dynamic_tree.h>
#include <box2d/b2_polygon_shape.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <exception>
#include <iterator>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

// BuildShape copies points straight into Box2D's fixed arrays, so the two limits have to agree.
static_assert(kMaxPolygonPoints == b2_maxPolygonVertices);

namespace {

// Gives event order a basis that does not depend on slots, which are reused. Numbers start at 1
// and are unique within the process.
uint64_t NextCreationOrder() {
    static uint64_t next = 0;
    return ++next;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

std::string Num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
    return text;
}

std::string Num(Vec2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(v.x),
                  static_cast<double>(v.y));
    return text;
}

float Cross(Vec2 a, Vec2 b) {
    return a.x * b.y - a.y * b.x;
}

}  // namespace

// ---- colliders -------------------------------------------------------------------------------

Collider::Collider(ColliderShape shape) : _shape(shape), _creationOrder(NextCreationOrder()) {}

// Exits are not delivered from here, since the collider is already being taken apart. Normally
// OnDisable or OnDestroy has unregistered it before, and _system is null.
Collider::~Collider() {
    if (_system) _system->Unregister(*this, false);
}

std::string Collider::Describe() const {
    const char* type = _shape == ColliderShape::Circle ? "CircleCollider"
                       : _shape == ColliderShape::Box  ? "BoxCollider"
                                                       : "PolygonCollider";
    return std::string(type) + " on '" + (IsAttached() ? gameObject().name() : "(no object)") + "'";
}

void Collider::SetIsTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    Changed();
}

// The range matters beyond the message: the layer indexes the trees and the collision matrix and
// is used as a shift count on 32 bits.
bool Collider::SetLayer(int layer) {
    if (layer < 0 || layer >= kPhysicsLayerCount) {
        Log::Error(Describe() + ": layer " + std::to_string(layer) +
                   " is out of range 0..31; keeping layer " + std::to_string(_layer));
        return false;
    }
    if (layer != _layer) {
        _layer = layer;
        Changed();
    }
    return true;
}

bool Collider::SetOffset(Vec2 offset) {
    if (!Finite(offset)) {
        Log::Error(Describe() + ": offset " + Num(offset) + " is not finite; keeping " +
                   Num(_offset));
        return false;
    }
    if (offset == _offset) return true;
    _offset = offset;
    Changed();
    return true;
}

// Registration only fills a slot. Contacts appear with the next step, which reads the pose and
// creates the proxy.
void Collider::OnEnable() {
    world().System<PhysicsSystem>().Register(*this);
}

void Collider::OnDisable() {
    if (_system) _system->Unregister(*this, true);
}

// Covers a collider that is still registered when it is destroyed, while its object can still
// receive the exits. After OnDisable the system pointer is null and nothing happens.
void Collider::OnDestroy() {
    if (_system) _system->Unregister(*this, true);
}

bool CircleCollider::SetRadius(float radius) {
    if (!std::isfinite(radius) || radius < 0) {
        Log::Error(Describe() + ": radius " + Num(radius) + " is negative or not finite; keeping " +
                   Num(_radius));
        return false;
    }
    if (radius == _radius) return true;
    _radius = radius;
    Changed();
    return true;
}

bool BoxCollider::SetSize(Vec2 size) {
    if (!Finite(size) || size.x < 0 || size.y < 0) {
        Log::Error(Describe() + ": size " + Num(size) + " is negative or not finite; keeping " +
                   Num(_size));
        return false;
    }
    if (size == _size) return true;
    _size = size;
    Changed();
    return true;
}

PolygonCollider::PolygonCollider() : Collider(ColliderShape::Polygon) {
    _points = {Vec2{-0.5f, -0.5f}, Vec2{0.5f, -0.5f}, Vec2{0.5f, 0.5f}, Vec2{-0.5f, 0.5f}};
    _count = 4;
}

// Accepts convex polygons in either winding and stores them counter-clockwise. The new points are
// checked in full before _points is touched, so a rejected call leaves the collider as it was.
bool PolygonCollider::SetPoints(std::span<const Vec2> points) {
    auto fail = [&](const std::string& why) {
        Log::Error(Describe() + ": " + why + "; keeping the current " + std::to_string(_count) +
                   " points");
        return false;
    };
    const std::size_t n = points.size();
    if (n < 3 || n > static_cast<std::size_t>(kMaxPolygonPoints))
        return fail("a polygon needs 3 to 8 points, got " + std::to_string(n));
    // The largest coordinate, used to scale the tolerances below so that small and large polygons
    // are judged alike.
    float extent = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (!Finite(points[i])) return fail("point " + std::to_string(i) + " is not finite");
        extent = std::max({extent, std::fabs(points[i].x), std::fabs(points[i].y)});
    }
    // The shoelace sum: positive for counter-clockwise points, negative for clockwise ones. The
    // default unit square gives four terms of 0.5, so 2, twice its area.
    float twiceArea = 0;
    for (std::size_t i = 0; i < n; ++i)
        twiceArea += Cross(points[i], points[(i + 1) % n]);
    // With "<=" a polygon whose points all lie at the origin fails too, as both sides are then 0.
    if (std::fabs(twiceArea) <= 1e-6f * extent * extent) return fail("the points enclose no area");
    std::array<Vec2, kMaxPolygonPoints> ccw{};
    for (std::size_t i = 0; i < n; ++i)
        ccw[i] = twiceArea > 0 ? points[i] : points[n - 1 - i];
    // Convex (and not self-crossing): every point lies on the inner side of every edge.
    const float tolerance = 1e-5f * extent * extent;
    // Translates an index back to the caller's numbering for the message: for four clockwise
    // points, ccw[0] is the caller's point 3.
    auto original = [&](std::size_t k) { return std::to_string(twiceArea > 0 ? k : n - 1 - k); };
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t next = (i + 1) % n;
        const Vec2 edge = ccw[next] - ccw[i];
        for (std::size_t j = 0; j < n; ++j) {
            if (Cross(edge, ccw[j] - ccw[i]) < -tolerance)
                return fail("the points do not form a convex polygon (point " + original(j) +
                            " lies outside the edge from point " + original(i) + " to point " +
                            original(next) + ")");
        }
    }
    _points = ccw;
    _count = n;
    Changed();
    return true;
}

// ---- bodies ----------------------------------------------------------------------------------

Vec2 Rigidbody2D::position() const {
    return transform().position().xy();
}

float Rigidbody2D::rotation() const {
    return transform().rotation();
}

// Only records the target; the transform changes at the start of the next fixed step. Of several
// calls before that, the last one wins.
void Rigidbody2D::MovePosition(Vec2 target) {
    if (!Finite(target)) {
        Log::Error("Rigidbody2D on '" + gameObject().name() + "': MovePosition target " +
                   Num(target) + " is not finite; ignored");
        return;
    }
    _target = target;
    _movePending = true;
    Queue();
}

void Rigidbody2D::MoveRotation(float degrees) {
    if (!std::isfinite(degrees)) {
        Log::Error("Rigidbody2D on '" + gameObject().name() + "': MoveRotation angle " +
                   Num(degrees) + " is not finite; ignored");
        return;
    }
    _targetRotation = degrees;
    _rotatePending = true;
    Queue();
}

// Position and rotation share one queue entry, and the flag keeps a body from being listed twice.
// ApplyPendingMoves clears it again.
void Rigidbody2D::Queue() {
    if (_queued) return;
    _queued = true;
    world().System<PhysicsSystem>().QueueMove(*this);
}

// ---- the system ------------------------------------------------------------------------------

struct PhysicsSystem::Impl {
    static constexpr int32_t kPartners = 4;
    // What the system knows about one registered collider. Poses and shapes are copies taken
    // during the step, so that each pair is tested against the same state.
    struct Entry {
        Collider* collider = nullptr;  // null: a free slot
        GameObject* object = nullptr;
        uint64_t order = 0;
        int32_t proxy = b2_nullNode;  // in the tree of `layer`
        int32_t touching = 0;         // touching pairs this collider is in
        // The other sides of those pairs while there are at most kPartners of them (a bullet
        // touches one thing or two), so that leaving needs no search of every pair.
        std::array<int32_t, kPartners> partners{};
        bool partnersOverflowed = false;  // more than kPartners since touching was last 0
        int layer = 0;
        bool trigger = true;
        bool fresh = true;        // registered since the last step: no proxy, no sweep yet
        bool moved = false;       // this step: pose, shape or filter changed, pairs need work
        bool reinserted = false;  // this step: its fat box changed, the tree is asked anew
        bool badPose = false;     // a non-finite transform was reported
        uint32_t version = 0;
        Vec2 pos;
        float rot = 0;
        Vec2 scale;
        b2Transform xf{b2Vec2(0, 0), b2Rot(0)};
        b2Transform prevXf{b2Vec2(0, 0), b2Rot(0)};
        b2Vec2 disp{0, 0};  // this step's translation; zero when fresh or teleported
        b2AABB box;         // tight, covering the step's sweep (a little large once at rest)
        bool isCircle = true;
        b2CircleShape circle;  // in the body frame: offset and scale applied
        b2PolygonShape polygon;

        // The default constructor of b2Vec2 leaves its members unset, so they are zeroed here
        // before entries are copied around.
        Entry() {
            box.lowerBound.SetZero();
            box.upperBound.SetZero();
            for (int32_t i = 0; i < b2_maxPolygonVertices; ++i) {
                polygon.m_vertices[i].SetZero();
                polygon.m_normals[i].SetZero();
            }
        }

        const b2Shape& Shape() const {
            return isCircle ? static_cast<const b2Shape&>(circle) : polygon;
        }
        // A circle counts as one vertex, which makes it the preferred shape to sweep in
        // SweptOverlap.
        int32_t VertexCount() const { return isCircle ? 1 : polygon.m_count; }
    };
    // Two colliders whose fat boxes overlap (Box2D's "contact"): kept while they do, so that
    // only colliders whose fat box changed need to query the tree.
    struct Pair {
        uint64_t key;   // lower slot << 32 | higher slot
        bool touching;  // the shapes overlap (entered, not yet exited)
        // Remembered from the start of the touch, so the exit is of the matching kind even if
        // isTrigger changed in between.
        bool trigger;   // at least one side was a trigger when they began touching
        bool recheck;   // touching through the sweep only: test again on the next step
        bool fresh;     // found this step: test even if neither side moved
    };
    // SortEvents compares these values, so the order of the enumerators is the order of delivery:
    // exits go out before enters.
    enum class Kind : uint8_t { TriggerExit, CollisionExit, TriggerEnter };  // delivery rank
    // Holds handles because a callback may destroy a collider whose event is still waiting. The
    // creation orders are copied so that sorting need not look at the colliders.
    struct Event {
        Kind kind;
        uint64_t firstOrder;
        uint64_t secondOrder;
        Handle<Collider> first;
        Handle<Collider> second;
    };
    // Adapter for b2DynamicTree::Query, which calls QueryCallback for each fat box it hits;
    // returning true keeps the search going. The user data of a proxy is the slot number stored by
    // CreateProxy.
    struct Query {
        Impl* impl;
        const b2DynamicTree* tree;
        int32_t self;
        bool QueryCallback(int32_t proxyId) {
            impl->ConsiderProximity(
                self,
                static_cast<int32_t>(reinterpret_cast<std::uintptr_t>(tree->GetUserData(proxyId))));
            return true;
        }
    };

    // One broadphase tree per layer: a collider asks only the trees of the layers it may touch,
    // so bodies that can never meet (a ship's bullets among themselves) are never candidates.
    std::array<std::unique_ptr<b2DynamicTree>, kPhysicsLayerCount> trees;
    std::array<int32_t, kPhysicsLayerCount> proxyCount{};
    std::vector<Entry> entries;
    std::vector<int32_t> freeSlots;
    std::vector<int32_t> freeAfterStep;  // unregistered: reused once a step has dropped their pairs
    std::vector<int32_t> reinserted;
    // FindPair searches this by bisection, so insertions and removals must keep the order.
    std::vector<Pair> pairs;  // sorted by key
    std::vector<Pair> pairsScratch;
    std::vector<Pair> found;
    std::vector<Event> events;
    std::vector<Handle<Rigidbody2D>> pendingMoves;
    std::array<uint32_t, kPhysicsLayerCount> matrix;
    std::array<std::string, kPhysicsLayerCount> layerNames;
    float maxSweep = 2.0f;
    std::size_t liveCount = 0;
    std::size_t touchingCount = 0;
    std::uint64_t begunCount = 0;
    bool requeryAll = false;
    bool dispatching = false;

    Impl() {
        // By default each layer collides with each other layer and with itself.
        matrix.fill(~0u);
        entries.reserve(1024);
        freeSlots.reserve(1024);
        freeAfterStep.reserve(1024);
        reinserted.reserve(1024);
        pairs.reserve(8192);
        pairsScratch.reserve(8192);
        found.reserve(2048);
        events.reserve(1024);
        pendingMoves.reserve(256);
    }

    // The same key for both argument orders: Key(7, 3) and Key(3, 7) both put 3 in the upper half
    // and 7 in the lower.
    static uint64_t Key(int32_t a, int32_t b) {
        const auto lo = static_cast<uint64_t>(std::min(a, b));
        const auto hi = static_cast<uint64_t>(std::max(a, b));
        return lo << 32 | hi;
    }
    static int32_t Low(uint64_t key) { return static_cast<int32_t>(key >> 32); }
    static int32_t High(uint64_t key) { return static_cast<int32_t>(key & 0xffffffffu); }

    // Reads just one of the two bits of a pair, which works because SetLayerCollision keeps the
    // matrix symmetric.
    bool Collide(int a, int b) const { return (matrix[a] >> b) & 1u; }

    b2DynamicTree& Tree(int layer) {
        auto& tree = trees[static_cast<std::size_t>(layer)];
        if (!tree) tree = std::make_unique<b2DynamicTree>();
        return *tree;
    }
    // Needs an entry that has a proxy. Entries in a living pair have one, since pairs are found by
    // querying the trees.
    const b2AABB& FatBox(const Entry& e) const {
        return trees[static_cast<std::size_t>(e.layer)]->GetFatAABB(e.proxy);
    }
    // The count per layer lets Step pass over trees that are empty or were never created.
    void CreateProxy(Entry& e, int32_t slot) {
        e.proxy = Tree(e.layer).CreateProxy(
            e.box, reinterpret_cast<void*>(static_cast<std::uintptr_t>(slot)));
        ++proxyCount[static_cast<std::size_t>(e.layer)];
    }
    // Does nothing for a collider that was unregistered before its first step, which has no proxy
    // yet.
    void DestroyProxy(Entry& e) {
        if (e.proxy == b2_nullNode) return;
        trees[static_cast<std::size_t>(e.layer)]->DestroyProxy(e.proxy);
        --proxyCount[static_cast<std::size_t>(e.layer)];
        e.proxy = b2_nullNode;
    }

    // Unregister empties the entry, and the slot is not handed out again before the next step, so
    // an empty collider reliably marks a pair as dead.
    bool Alive(uint64_t key) const {
        return entries[static_cast<std::size_t>(Low(key))].collider &&
               entries[static_cast<std::size_t>(High(key))].collider;
    }

    Pair* FindPair(uint64_t key) {
        auto it = std::lower_bound(pairs.begin(), pairs.end(), key,
                                   [](const Pair& p, uint64_t k) { return p.key < k; });
        return it != pairs.end() && it->key == key ? &*it : nullptr;
    }
    const Pair* FindPair(uint64_t key) const { return const_cast<Impl*>(this)->FindPair(key); }

    // The collider created earlier becomes the first side, whichever way round the slots are.
    // Dispatch notifies that side first.
    void PushEvent(Kind kind, const Entry& a, const Entry& b) {
        const bool aFirst = a.order < b.order;
        const Entry& first = aFirst ? a : b;
        const Entry& second = aFirst ? b : a;
        events.push_back({kind, first.order, second.order, first.collider, second.collider});
    }

    // Sorts only the events from the given index on, because those before it may already be in
    // delivery.
    void SortEvents(std::size_t from) {
        std::sort(events.begin() + static_cast<std::ptrdiff_t>(from), events.end(),
                  [](const Event& x, const Event& y) {
                      if (x.kind != y.kind) return x.kind < y.kind;
                      if (x.firstOrder != y.firstOrder) return x.firstOrder < y.firstOrder;
                      return x.secondOrder < y.secondOrder;
                  });
    }

    // Builds the shape in the body's frame with offset and scale worked in; position and rotation
    // are left to the entry's transform.
    static void BuildShape(const Collider& c, Vec2 scale, Entry& e) {
        const Vec2 o = c.offset();
        const float ax = std::fabs(scale.x), ay = std::fabs(scale.y);
        switch (c.shape()) {
            case ColliderShape::Circle:
                e.isCircle = true;
                e.circle.m_p.Set(o.x * scale.x, o.y * scale.y);
                // A circle stays a circle under uneven scale and takes the larger axis: radius 0.5
                // at scale (2, -3) becomes 1.5.
                e.circle.m_radius =
                    static_cast<const CircleCollider&>(c).radius() * std::max(ax, ay);
                break;
            case ColliderShape::Box: {
                const Vec2 size = static_cast<const BoxCollider&>(c).size();
                e.isCircle = false;
                // Absolute scales keep the half extents positive, while the offset keeps the sign:
                // size (2, 1) at scale (-3, 1) gives half extents 3 and 0.5 around a mirrored
                // centre.
                e.polygon.SetAsBox(0.5f * size.x * ax, 0.5f * size.y * ay,
                                   b2Vec2(o.x * scale.x, o.y * scale.y), 0);
                e.polygon.m_radius = 0;  // exact edges: no collision skin for triggers
                break;
            }
            case ColliderShape::Polygon: {
                // Vertices are filled directly: b2PolygonShape::Set would rebuild the hull and
                // assert on the degenerate shapes a scale of zero makes.
                const auto points = static_cast<const PolygonCollider&>(c).points();
                const auto n = static_cast<int32_t>(points.size());
                // One negative axis, such as scale (-1, 1), reverses the winding, so the points
                // are read backwards. With two negative axes the product is positive: that is a
                // half turn, which keeps the winding.
                const bool mirrored = scale.x * scale.y < 0;  // keeps the winding CCW
                b2PolygonShape& poly = e.polygon;
                b2Vec2 sum(0, 0);
                for (int32_t i = 0; i < n; ++i) {
                    const Vec2 p = points[static_cast<std::size_t>(mirrored ? n - 1 - i : i)] + o;
                    poly.m_vertices[i].Set(p.x * scale.x, p.y * scale.y);
                    sum += poly.m_vertices[i];
                }
                for (int32_t i = 0; i < n; ++i) {
                    const b2Vec2 edge = poly.m_vertices[(i + 1) % n] - poly.m_vertices[i];
                    // Turns the edge a quarter to the right, which points outwards for
                    // counter-clockwise vertices: the bottom edge (1, 0) gives (0, -1). Normalize
                    // leaves an edge of zero length as it is, so a zero scale causes no division
                    // by zero.
                    poly.m_normals[i] = b2Cross(edge, 1.0f);
                    poly.m_normals[i].Normalize();
                }
                poly.m_count = n;
                poly.m_centroid = (1.0f / static_cast<float>(n)) * sum;
                poly.m_radius = 0;
                e.isCircle = false;
                break;
            }
        }
    }

    // Reads the collider's world transform; updates its proxy when it moved or changed.
    void UpdateEntry(Entry& e, int32_t slot) {
        const Collider& c = *e.collider;
        const Transform& t = c.transform();
        const Vec2 pos = t.position().xy();
        const float rot = t.rotation();
        const Vec2 scale = t.lossyScale().xy();
        // Reset before any return below, so an entry that did not change is not taken for one that
        // moved in an earlier step.
        e.moved = false;
        e.reinserted = false;
        e.disp.SetZero();
        e.prevXf = e.xf;
        // A bad pose leaves shape, box and transform at their last good values. The flag limits
        // the message to one for each spell of bad values.
        if (!Finite(pos) || !Finite(scale) || !std::isfinite(rot)) {
            if (!e.badPose) {
                Log::Error(c.Describe() +
                           ": world position, rotation or scale is not finite; its contacts stay "
                           "as they are until it is");
                e.badPose = true;
            }
            return;
        }
        e.badPose = false;
        // A fresh entry counts as changed in both respects, so it gets its shape, pose and proxy
        // whatever its values are.
        const bool shapeChanged = e.fresh || c.version() != e.version || !(scale == e.scale);
        const bool poseChanged = e.fresh || !(pos == e.pos) || rot != e.rot;
        if (!shapeChanged && !poseChanged) {
            // After a change of the layer matrix even resting colliders take part: moved has their
            // existing pairs filtered again, reinserted has the trees asked for newly allowed
            // ones.
            e.moved = e.reinserted = requeryAll && e.proxy != b2_nullNode;
            return;
        }
        // A new layer or trigger flag may allow pairs the tree would not report by itself.
        e.reinserted = requeryAll || c.version() != e.version;
        if (shapeChanged) {
            BuildShape(c, scale, e);
            e.version = c.version();
            e.scale = scale;
            // A new layer moves the proxy to that layer's tree.
            if (c.layer() != e.layer) DestroyProxy(e);
            // Assigned after the old proxy is gone, because DestroyProxy finds the tree through
            // this field.
            e.layer = c.layer();
            e.trigger = c.isTrigger();
        }
        if (poseChanged) e.xf.Set(b2Vec2(pos.x, pos.y), rot * kDeg2Rad);
        b2Vec2 d(pos.x - e.pos.x, pos.y - e.pos.y);
        // A longer jump than maxSweep counts as a teleport and touches nothing on the way. With a
        // limit of 2, a move by (1, 1) is swept, since 2 <= 4, while one by (3, 0) is not, since 9
        // > 4.
        const bool sweep = !e.fresh && d.LengthSquared() <= maxSweep * maxSweep;
        if (!sweep) {
            // With equal transforms and no displacement the other side of a pair also sees this
            // collider as standing at its new place.
            e.prevXf = e.xf;
            d.SetZero();
        }
        e.disp = d;
        e.Shape().ComputeAABB(&e.box, e.xf, 0);
        if (sweep) {
            b2AABB before;
            e.Shape().ComputeAABB(&before, e.prevXf, 0);
            // The box must cover the start as well as the end, or the box test in UpdatePair would
            // reject a fast collider before its sweep is tried.
            e.box.Combine(before);
        }
        if (e.proxy == b2_nullNode) {
            CreateProxy(e, slot);
            e.reinserted = true;
        } else if (trees[static_cast<std::size_t>(e.layer)]->MoveProxy(e.proxy, e.box, d)) {
            // MoveProxy returns true only when it gave the proxy a new fat box. While the old one
            // still serves, no new neighbours can appear and the query is spared.
            e.reinserted = true;
        }
        // Stored only after a finite pose, so the first good step after a bad spell measures its
        // move from the last good position.
        e.pos = pos;
        e.rot = rot;
        e.fresh = false;
        e.moved = true;
    }

    // Unless overflowed, the first `touching` elements of partners are exactly the current
    // partners. A fifth one sets the overflow flag, which stays until the count is back at 0,
    // because the list is incomplete from then on.
    static void BeginTouch(Entry& e, int32_t partner) {
        if (e.touching < kPartners && !e.partnersOverflowed) {
            e.partners[static_cast<std::size_t>(e.touching)] = partner;
        } else {
            e.partnersOverflowed = true;
        }
        ++e.touching;
    }
    // Closes the gap with the last partner: ending 4 in {4, 7, 9} lowers the count to 2 and leaves
    // {9, 7}. After an overflow the list is left alone and only the count is kept.
    static void EndTouch(Entry& e, int32_t partner) {
        --e.touching;
        if (e.touching == 0) {
            e.partnersOverflowed = false;
        } else if (!e.partnersOverflowed) {
            auto* end = e.partners.data() + e.touching + 1;
            auto* it = std::find(e.partners.data(), end, partner);
            if (it != end) *it = e.partners[static_cast<std::size_t>(e.touching)];
        }
    }

    static bool Overlap(const Entry& a, const Entry& b) {
        if (a.isCircle && b.isCircle) {  // the common case, in closed form
            const b2Vec2 d = b2Mul(a.xf, a.circle.m_p) - b2Mul(b.xf, b.circle.m_p);
            // The small margin is the one b2TestOverlap uses, so circles and polygons agree on
            // what touching means. Radii 0.5 and 0.25 touch when the centres are less than about
            // 0.75 apart.
            const float reach = a.circle.m_radius + b.circle.m_radius + 10.0f * b2_epsilon;
            return d.LengthSquared() < reach * reach;
        }
        return b2TestOverlap(&a.Shape(), 0, &b.Shape(), 0, a.xf, b.xf);
    }

    // Did the pair touch at any time during the step? The shape with fewer vertices is swept
    // through the other's frame: the hull of its vertices before (shifted by the other's own
    // move) and after is what it covered relative to the other.
    static bool SweptOverlap(const Entry& a, const Entry& b) {
        // Only relative motion matters: two colliders carried along together have nothing to
        // sweep, and neither has a pair that merely turns.
        const b2Vec2 rel = a.disp - b.disp;
        if (rel.LengthSquared() < 1e-12f) return false;
        const bool sweepA = a.VertexCount() <= b.VertexCount();
        const Entry& mover = sweepA ? a : b;
        const Entry& fixed = sweepA ? b : a;
        // Room for the vertices of the largest polygon twice, before and after the move.
        b2Vec2 cloud[2 * kMaxPolygonPoints];
        int32_t n = 0;
        float radius;
        if (mover.isCircle) {
            // Adding the other's move puts the start point into the frame of its end pose. If this
            // circle rests at x = 0 while the other goes from -1 to 1, the cloud runs from 2 to 0
            // and meets the other at 1. Comparing the end poses alone could miss that.
            cloud[n++] = b2Mul(mover.prevXf, mover.circle.m_p) + fixed.disp;
            cloud[n++] = b2Mul(mover.xf, mover.circle.m_p);
            radius = mover.circle.m_radius;
        } else {
            for (int32_t i = 0; i < mover.polygon.m_count; ++i) {
                cloud[n++] = b2Mul(mover.prevXf, mover.polygon.m_vertices[i]) + fixed.disp;
                cloud[n++] = b2Mul(mover.xf, mover.polygon.m_vertices[i]);
            }
            radius = mover.polygon.m_radius;
        }
        b2DistanceInput input;
        // b2Distance works on the convex hull of the points, so their order is free. Two points
        // with a radius make a capsule, the path of a circle. The proxy points into cloud, which
        // has to live until the call is done.
        input.proxyA.Set(cloud, n, radius);
        input.proxyB.Set(&fixed.Shape(), 0);
        // The cloud is already in world coordinates.
        input.transformA.SetIdentity();
        input.transformB = fixed.xf;
        input.useRadii = true;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        return output.distance < 10.0f * b2_epsilon;  // as b2TestOverlap decides
    }

    // A fat box overlapping the fat box of `self`, a collider re-inserted this step.
    void ConsiderProximity(int32_t self, int32_t other) {
        // The query starts from the collider's own fat box and so also reports the collider
        // itself.
        if (other == self) return;
        const Entry& a = entries[static_cast<std::size_t>(self)];
        const Entry& b = entries[static_cast<std::size_t>(other)];
        // Fat against fat is symmetric: when both were re-inserted the lower slot takes it.
        if (b.reinserted && other < self) return;
        // Colliders on the same object never form a pair.
        if (a.object == b.object || !Collide(a.layer, b.layer)) return;
        const uint64_t key = Key(self, other);
        // A known pair keeps its state; adding it again would break the uniqueness of the keys.
        if (FindPair(key)) return;
        found.push_back({key, false, false, false, true});
    }

    // Decides whether the pair touches after this step and queues the event when that changed.
    // False: drop the pair (fat boxes apart, or layers that no longer collide).
    bool UpdatePair(Pair& p) {
        Entry& a = entries[static_cast<std::size_t>(Low(p.key))];
        Entry& b = entries[static_cast<std::size_t>(High(p.key))];
        // With both sides at rest the result of the last step still holds.
        if (!p.fresh && !p.recheck && !a.moved && !b.moved) return true;
        p.fresh = false;
        // When this is false, touching stays false below, so a touching pair still queues its exit
        // before the caller drops it.
        const bool keep = Collide(a.layer, b.layer) && b2TestOverlap(FatBox(a), FatBox(b));
        bool touching = false;
        bool swept = false;
        if (keep && b2TestOverlap(a.box, b.box)) {
            touching = Overlap(a, b);
            // Only a pair that was apart is swept: one that touched and now does not has ended.
            if (!touching && !p.touching) touching = swept = SweptOverlap(a, b);
        }
        // A swept contact does not overlap at the end of the step. If both sides then stand still,
        // neither counts as moved, and without this flag the exit would never be noticed.
        p.recheck = swept;
        if (touching == p.touching) return keep;
        p.touching = touching;
        if (touching) {
            BeginTouch(a, High(p.key));
            BeginTouch(b, Low(p.key));
            ++touchingCount;
            ++begunCount;
            // Fixed for the length of the touch; later changes of either side's trigger flag do
            // not alter its exit.
            p.trigger = a.trigger || b.trigger;
            if (p.trigger) PushEvent(Kind::TriggerEnter, a, b);
        } else {
            EndTouch(a, High(p.key));
            EndTouch(b, Low(p.key));
            --touchingCount;
            PushEvent(p.trigger ? Kind::TriggerExit : Kind::CollisionExit, a, b);
        }
        return keep;
    }

    // Each entry is updated before any pair is looked at, because a pair needs the new pose of
    // both sides. Events are only collected here and go out after the step, so callbacks cannot
    // change the tables while they are being walked.
    void Step() {
        reinserted.clear();
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Entry& e = entries[i];
            if (!e.collider) continue;
            UpdateEntry(e, static_cast<int32_t>(i));
            if (e.reinserted) reinserted.push_back(static_cast<int32_t>(i));
        }
        // Cleared only after the loop, since UpdateEntry reads it for each entry.
        requeryAll = false;

        // New pairs can only come from fat boxes that changed.
        found.clear();
        for (const int32_t slot : reinserted) {
            const Entry& e = entries[static_cast<std::size_t>(slot)];
            const b2AABB& fat = FatBox(e);
            // Visits the set bits from the lowest up, clearing one each time: 0b1010 gives layer
            // 1, then layer 3.
            for (uint32_t layers = matrix[static_cast<std::size_t>(e.layer)]; layers;
                 layers &= layers - 1) {
                const auto layer = static_cast<std::size_t>(std::countr_zero(layers));
                // Also protects the access below, as the tree of a layer that never had a proxy is
                // null.
                if (proxyCount[layer] == 0) continue;
                Query query{this, trees[layer].get(), slot};
                trees[layer]->Query(&query, fat);
            }
        }
        if (!found.empty()) {
            auto byKey = [](const Pair& x, const Pair& y) { return x.key < y.key; };
            // Both lists are sorted, so one linear merge keeps pairs in key order. They share no
            // key, because ConsiderProximity leaves out known pairs.
            std::sort(found.begin(), found.end(), byKey);
            pairsScratch.clear();
            std::merge(pairs.begin(), pairs.end(), found.begin(), found.end(),
                       std::back_inserter(pairsScratch), byKey);
            pairs.swap(pairsScratch);
        }

        // Pairs where something moved are tested; pairs of unregistered colliders go.
        std::size_t kept = 0;
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            Pair p = pairs[i];
            // A dead pair goes without an event, since Unregister has already ended its touch.
            // Survivors are moved down in place, which keeps the order.
            if (!Alive(p.key) || !UpdatePair(p)) continue;
            pairs[kept++] = p;
        }
        pairs.resize(kept);
        // No pair names these slots any more, so Register may hand them out again.
        freeSlots.insert(freeSlots.end(), freeAfterStep.begin(), freeAfterStep.end());
        freeAfterStep.clear();
        // The pairs were walked in slot order, which depends on slot reuse; sorting puts the
        // events into creation order.
        SortEvents(0);
    }

    // Calls the hook on every active and enabled component of the collider's object, as long as
    // the object and the other collider both still exist.
    static void DeliverTo(Collider& self, Collider& other, Kind kind) {
        GameObject& object = self.gameObject();
        const Handle<GameObject> objectAlive(&object);
        const Handle<Collider> otherAlive(&other);
        // The conditions are checked again before each call, because a hook may destroy either
        // object, deactivate this one or change its component list. The handles are tested first,
        // as object may be gone.
        for (std::size_t i = 0;; ++i) {
            if (!objectAlive || !otherAlive || !object.activeInHierarchy()) return;
            if (i >= object.componentCount()) return;
            Component* c = object.ComponentAt(i);
            if (!c->Enabled()) continue;
            try {
                switch (kind) {
                    case Kind::TriggerExit:
                        c->OnTriggerExit(other);
                        break;
                    case Kind::CollisionExit:
                        c->OnCollisionExit(other);
                        break;
                    case Kind::TriggerEnter:
                        c->OnTriggerEnter(other);
                        break;
                }
            } catch (const std::exception& e) {
                Log::Error(std::string("Uncaught error in ") + object.name() + ": " + e.what());
            }
        }
    }
};

PhysicsSystem::PhysicsSystem(World& /*world*/) : _impl(std::make_unique<Impl>()) {}

PhysicsSystem::~PhysicsSystem() {
    // Colliders outliving the system (none in a normal tear-down) must not call back into it.
    for (auto& e : _impl->entries) {
        if (!e.collider) continue;
        e.collider->_system = nullptr;
        e.collider->_slot = -1;
    }
}

// A second call for a registered collider does nothing. The entry starts out fresh, so a reused
// slot carries nothing over from its former owner.
void PhysicsSystem::Register(Collider& collider) {
    if (collider._slot >= 0) return;
    Impl& s = *_impl;
    int32_t slot;
    if (!s.freeSlots.empty()) {
        slot = s.freeSlots.back();
        s.freeSlots.pop_back();
    } else {
        slot = static_cast<int32_t>(s.entries.size());
        s.entries.emplace_back();
    }
    Impl::Entry& e = s.entries[static_cast<std::size_t>(slot)];
    e = Impl::Entry{};
    e.collider = &collider;
    e.object = &collider.gameObject();
    e.order = collider.creationOrder();
    collider._slot = slot;
    collider._system = this;
    ++s.liveCount;
}

void PhysicsSystem::Unregister(Collider& collider, bool deliver) {
    const int32_t slot = collider._slot;
    // Detached before anything else, so that callbacks run from here, and the later OnDestroy or
    // destructor, find the collider already unregistered.
    collider._slot = -1;
    collider._system = nullptr;
    if (slot < 0) return;
    Impl& s = *_impl;
    const std::size_t firstEvent = s.events.size();
    Impl::Entry& e = s.entries[static_cast<std::size_t>(slot)];
    // Ends one touch on the other collider's side only, because this collider's own entry is wiped
    // below. The pair itself stays in the list until the next step drops it.
    auto end = [&](Impl::Pair& p, int32_t otherSlot) {
        Impl::Entry& other = s.entries[static_cast<std::size_t>(otherSlot)];
        p.touching = false;
        Impl::EndTouch(other, slot);
        --s.touchingCount;
        if (deliver) {
            s.PushEvent(p.trigger ? Impl::Kind::TriggerExit : Impl::Kind::CollisionExit, e, other);
        }
    };
    if (e.touching > 0 && !e.partnersOverflowed) {
        const auto partners = e.partners;
        for (int32_t i = 0; i < e.touching; ++i) {
            const int32_t otherSlot = partners[static_cast<std::size_t>(i)];
            if (Impl::Pair* p = s.FindPair(Impl::Key(slot, otherSlot))) end(*p, otherSlot);
        }
    } else if (e.touching > 0) {
        // After an overflow the partner list is incomplete, so the whole pair list has to be
        // searched.
        for (Impl::Pair& p : s.pairs) {
            if (!p.touching) continue;
            const int32_t lo = Impl::Low(p.key), hi = Impl::High(p.key);
            if (lo != slot && hi != slot) continue;
            end(p, lo == slot ? hi : lo);
        }
    }
    // Has to come before the entry is wiped, which would lose the proxy id and the layer.
    s.DestroyProxy(e);
    e = Impl::Entry{};  // no collider: the next step drops its pairs, then frees the slot
    s.freeAfterStep.push_back(slot);
    --s.liveCount;
    if (s.events.size() == firstEvent) return;
    s.SortEvents(firstEvent);
    // During a delivery the exits join its queue; otherwise they go out now, while the collider
    // still exists (it may be on its way to destruction).
    if (!s.dispatching) Dispatch();
}

void PhysicsSystem::QueueMove(Rigidbody2D& body) {
    _impl->pendingMoves.emplace_back(&body);
}

void PhysicsSystem::ApplyPendingMoves() {
    auto& list = _impl->pendingMoves;
    for (auto& handle : list) {
        Rigidbody2D* body = handle.Get();
        if (!body) continue;
        // Cleared here so that the body can be queued again for a later step.
        body->_queued = false;
        if (body->IsActiveAndEnabled()) {
            Transform& t = body->transform();
            if (body->_movePending) {
                // Physics works in the plane; the depth of the object is kept.
                const float z = t.position().z;
                t.SetPosition({body->_target.x, body->_target.y, z});
            }
            if (body->_rotatePending) t.SetRotation(body->_targetRotation);
        }
        // Dropped even for an inactive body, so an old target does not make it jump when it is
        // enabled again.
        body->_movePending = false;
        body->_rotatePending = false;
    }
    list.clear();
}

// Moves come first so that this step already sees them. Dispatch comes last because its callbacks
// may register and unregister colliders.
void PhysicsSystem::OnFixedStep(float /*dt*/) {
    ApplyPendingMoves();
    _impl->Step();
    Dispatch();
}

void PhysicsSystem::Dispatch() {
    Impl& s = *_impl;
    // A callback that disables a collider ends up here through Unregister; its exits are already
    // in the list, and the outer loop delivers them.
    if (s.dispatching) return;
    s.dispatching = true;
    // Callbacks may append (exits of colliders they switch off): index, and copy each event.
    for (std::size_t i = 0; i < s.events.size(); ++i) {
        const Impl::Event event = s.events[i];
        Collider* first = event.first.Get();
        Collider* second = event.second.Get();
        if (!first || !second) continue;
        Impl::DeliverTo(*first, *second, event.kind);
        // Fetched again because the callbacks on the first side may have destroyed either
        // collider.
        first = event.first.Get();
        second = event.second.Get();
        if (!first || !second) continue;
        Impl::DeliverTo(*second, *first, event.kind);
    }
    s.events.clear();
    s.dispatching = false;
}

// ---- settings and queries --------------------------------------------------------------------

void PhysicsSystem::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) {
        Log::Error("PhysicsSystem: layer pair (" + std::to_string(a) + ", " + std::to_string(b) +
                   ") is out of range 0..31; layer collision unchanged");
        return;
    }
    Impl& s = *_impl;
    if (LayersCollide(a, b) == collide) return;
    if (collide) {
        // Both directions are written to keep the matrix symmetric; for a == b they are the same
        // bit.
        s.matrix[a] |= 1u << b;
        s.matrix[b] |= 1u << a;
    } else {
        s.matrix[a] &= ~(1u << b);
        s.matrix[b] &= ~(1u << a);
    }
    s.requeryAll = true;  // existing pairs are re-filtered, newly allowed ones found
}

bool PhysicsSystem::LayersCollide(int a, int b) const {
    if (a < 0 || a >= kPhysicsLayerCount || b < 0 || b >= kPhysicsLayerCount) return false;
    return _impl->Collide(a, b);
}

void PhysicsSystem::SetLayerName(int index, std::string_view name) {
    if (index < 0 || index >= kPhysicsLayerCount) {
        Log::Error("PhysicsSystem: layer " + std::to_string(index) + " for name '" +
                   std::string(name) + "' is out of range 0..31; name not set");
        return;
    }
    _impl->layerNames[static_cast<std::size_t>(index)] = std::string(name);
}

int PhysicsSystem::LayerIndex(std::string_view name) const {
    // Unnamed layers hold an empty name, so an empty query would otherwise match the first of
    // them.
    if (name.empty()) return -1;
    const auto& names = _impl->layerNames;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// When both names are unknown, the message gives the first.
void PhysicsSystem::SetLayerCollision(std::string_view a, std::string_view b, bool collide) {
    const int ia = LayerIndex(a), ib = LayerIndex(b);
    if (ia < 0 || ib < 0) {
        Log::Error("PhysicsSystem: unknown layer name '" + std::string(ia < 0 ? a : b) +
                   "'; layer collision unchanged");
        return;
    }
    SetLayerCollision(ia, ib, collide);
}

// A distance of 0 turns sweeping off, as any translation then counts as a teleport.
void PhysicsSystem::SetMaxSweepDistance(float distance) {
    if (!std::isfinite(distance) || distance < 0) {
        Log::Error("PhysicsSystem: max sweep distance " + Num(distance) +
                   " is negative or not finite; keeping " + Num(_impl->maxSweep));
        return;
    }
    _impl->maxSweep = distance;
}

float PhysicsSystem::maxSweepDistance() const {
    return _impl->maxSweep;
}

// Answers as of the last step, except that unregistering a collider ends its touches at once.
// Moves made since then do not show yet.
bool PhysicsSystem::IsTouching(const Collider& a, const Collider& b) const {
    if (a._system != this || b._system != this || a._slot < 0 || b._slot < 0) return false;
    const Impl::Pair* p = _impl->FindPair(Impl::Key(a._slot, b._slot));
    return p && p->touching;
}

std::size_t PhysicsSystem::ContactCount() const {
    return _impl->touchingCount;
}

// A running total that also counts touches without a trigger, unlike ContactCount, which goes down
// again when touches end.
std::uint64_t PhysicsSystem::ContactsBegun() const {
    return _impl->begunCount;
}

std::size_t PhysicsSystem::ColliderCount() const {
    return _impl->liveCount;
}

}  // namespace Engine
