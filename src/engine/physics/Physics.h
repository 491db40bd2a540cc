#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Engine {

class PhysicsSystem;

inline constexpr int kPhysicsLayerCount = 32;
inline constexpr int kMaxPolygonPoints = 8;  // Box2D's b2_maxPolygonVertices

enum class ColliderShape : uint8_t { Circle, Box, Polygon };

// A trigger shape attached to an object. Nothing is ever pushed by physics: colliders only report
// contacts. The shape follows the object's world transform (position, rotation about z, lossy
// scale), read at every physics step, so objects moved by transform, tween or Rigidbody2D all
// produce contacts.
//
// Contacts: a pair begins when two registered colliders overlap (or one passed through the other
// during the step, see PhysicsSystem) and their layers collide. If either collider is a trigger,
// both objects get OnTriggerEnter/OnTriggerExit; if neither is, only OnCollisionExit is sent
// when the pair ends. A pair keeps the kind it began with. Colliders on the same object never
// touch each other. Contacts go to the collider's own object only, not to its parents.
//
// A collider takes part while it is enabled and its object is active in the hierarchy.
// Disabling it, deactivating or destroying its object ends its pairs at once: the other side
// gets its exit, and so do this object's other components when the object itself stays active
// (a collider switched off on a live object).
//
// The physics layer (0..31) lives on the collider, not on the object, so one object can carry
// shapes on different layers (a ship's body and its pickup radius).
//
// A subclass that overrides OnEnable, OnDisable or OnDestroy must call the base: that is where
// the collider joins and leaves the physics system.
class Collider : public Component {
public:
    ~Collider() override;

    ColliderShape shape() const { return _shape; }
    bool isTrigger() const { return _isTrigger; }
    void SetIsTrigger(bool isTrigger);
    int layer() const { return _layer; }
    // Out of range: logs an error and keeps the current layer.
    bool SetLayer(int layer);
    // In the object's local space (scaled and rotated with it).
    Vec2 offset() const { return _offset; }
    bool SetOffset(Vec2 offset);

    // Creation order of colliders: contacts of one step are delivered sorted by it.
    uint64_t creationOrder() const { return _creationOrder; }
    // Bumped by every change through a setter; the physics step then rebuilds the shape.
    uint32_t version() const { return _version; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

protected:
    explicit Collider(ColliderShape shape);
    void Changed() { ++_version; }
    // "CircleCollider on 'Enemy'", for error messages.
    std::string Describe() const;

private:
    friend class PhysicsSystem;
    ColliderShape _shape;
    bool _isTrigger = true;
    int _layer = 0;
    Vec2 _offset;
    uint32_t _version = 0;
    uint64_t _creationOrder;
    PhysicsSystem* _system = nullptr;  // set while registered
    int32_t _slot = -1;
};

class CircleCollider : public Collider {
public:
    CircleCollider() : Collider(ColliderShape::Circle) {}
    float radius() const { return _radius; }
    // Negative or not finite: logs an error and keeps the current radius (default 0.5).
    bool SetRadius(float radius);

private:
    float _radius = 0.5f;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vec2 size() const { return _size; }  // full width and height
    // A negative or non-finite side: logs an error and keeps the current size (default 1 x 1).
    bool SetSize(Vec2 size);

private:
    Vec2 _size{1, 1};
};

class PolygonCollider : public Collider {
public:
    PolygonCollider();
    std::span<const Vec2> points() const { return {_points.data(), _count}; }
    // 3..8 points of a convex polygon with some area, in either winding. Anything else logs an
    // error naming the problem and keeps the current points (default: the 1 x 1 square).
    bool SetPoints(std::span<const Vec2> points);

private:
    std::array<Vec2, kMaxPolygonPoints> _points{};  // counter-clockwise
    std::size_t _count = 0;
};

// A kinematic body: the way to move an object "to a position" through physics. The move is
// applied at the start of the next physics step (before contacts are found), so the object
// reaches the target on that step. The transform stays the truth: position() reads it, and moving
// the transform directly works too. A move pending on a body that is disabled or inactive when
// the step comes is dropped.
class Rigidbody2D : public Component {
public:
    Vec2 position() const;
    float rotation() const;  // degrees, counter-clockwise
    void MovePosition(Vec2 target);
    void MoveRotation(float degrees);
    bool HasPendingMove() const { return _movePending || _rotatePending; }

private:
    friend class PhysicsSystem;
    void Queue();
    Vec2 _target;
    float _targetRotation = 0;
    bool _movePending = false;
    bool _rotatePending = false;
    bool _queued = false;
};

// Trigger physics of one world: a Box2D dynamic AABB tree per layer for the broadphase and
// Box2D's shape-overlap routines for the exact test; no Box2D world (it reports nothing between
// two kinematic bodies).
//
// One step (OnFixedStep), in order:
//   1. pending Rigidbody2D moves are applied;
//   2. every collider reads its world transform; one that moved or changed updates its tree
//      proxy (MoveProxy) with the box swept from its previous to its current pose;
//   3. colliders whose fat box was re-inserted query the trees of the layers theirs collides
//      with for new pairs: two colliders are a pair while their fat boxes overlap, their layers
//      collide and they are on different objects (the broadphase, as Box2D keeps its contacts);
//   4. every pair where a side moved is tested exactly (b2TestOverlap, circles in closed
//      form): a pair that touched goes on touching only if it overlaps at the current poses; a
//      pair that did not touch begins if it overlaps now or did during the step (below);
//   5. after all that, exits then enters of the step are delivered, each sorted by the creation
//      order of the two colliders, to both objects.
// So a moving body costs one MoveProxy and the exact tests of its few pairs, plus a query of the
// trees it may touch when it leaves its fat box: bodies on layers it never meets cost it nothing.
// No heap allocation per step once the buffers have grown.
//
// Fast movers: the relative translation of a pair during the step is swept. The moving shape's
// vertices at its previous pose (shifted by the other's motion) and at its current pose form a
// convex hull that Box2D's distance routine tests against the other shape, so a bullet crossing a
// small or thin target within one step still hits. A pair that begins only through the sweep is
// re-tested on the next step and normally ends there (one enter, one exit). A move longer than
// maxSweepDistance in one step counts as a teleport and is not swept; rotation is not swept.
//
// Callbacks may enable, disable, destroy or spawn colliders: events are collected first and
// delivered afterwards, re-checking that both colliders still exist. Exits caused during delivery
// join the queue being delivered; exits caused outside a step (a collider disabled in Update, an
// object destroyed at the end of the frame) are delivered at once, while the collider still
// exists. Colliders registered during delivery get their enters on the next step.
class PhysicsSystem : public WorldSystem {
public:
    explicit PhysicsSystem(World& world);
    ~PhysicsSystem() override;
    PhysicsSystem(const PhysicsSystem&) = delete;
    PhysicsSystem& operator=(const PhysicsSystem&) = delete;

    // Layer collision matrix, symmetric; every pair of layers collides by default.
    void SetLayerCollision(int a, int b, bool collide);
    bool LayersCollide(int a, int b) const;
    // Optional names for layers ("Enemy" -> 8); names map to the same matrix.
    void SetLayerName(int index, std::string_view name);
    int LayerIndex(std::string_view name) const;  // -1 when unknown
    void SetLayerCollision(std::string_view a, std::string_view b, bool collide);

    // Per step; longer moves are teleports (default 2 units: 100 units/s).
    void SetMaxSweepDistance(float distance);
    float maxSweepDistance() const;

    bool IsTouching(const Collider& a, const Collider& b) const;
    std::size_t ContactCount() const;  // pairs touching now
    // Contacts begun since the system started: a bullet recycled on its hit ends its contact in
    // the same step, so only this shows how many happened.
    std::uint64_t ContactsBegun() const;
    std::size_t ColliderCount() const;

    void OnFixedStep(float dt) override;

private:
    friend class Collider;
    friend class Rigidbody2D;
    struct Impl;

    void Register(Collider& collider);
    // deliver = false only from a collider's destructor: nothing may be called back then.
    void Unregister(Collider& collider, bool deliver);
    void QueueMove(Rigidbody2D& body);
    void ApplyPendingMoves();
    void Dispatch();

    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
