/*
 * Checks how colliders report the start and end of contacts to the components beside them. The
 * fixture owns a World and a shared journal: Body builds an object with a circle and a Recorder,
 * frames are run to make physics steps, and Take hands over the lines written since its last call.
 * Contacts are worked out in a step and delivered after FixedUpdate, but disabling or destroying a
 * collider ends its contacts without waiting for a step. Steps are 0.02 s long, so the frame
 * length decides whether one happens. The expected lists fix the order of delivery too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"

using namespace Engine;

namespace {

using Lines = std::vector<std::string>;

// Writes "self enter other" / "self exit other" / "self collision-exit other" to a journal.
struct Recorder : Component {
    // Must be set before the first contact, as Write uses it unchecked.
    Lines* journal = nullptr;
    // Optional. Runs after the enter line is written, so whatever it causes is journalled behind
    // the event itself.
    std::function<void(Collider&)> onEnter;
    void Write(const char* what, Collider& other) {
        journal->push_back(gameObject().name() + " " + what + " " + other.gameObject().name());
    }
    void OnTriggerEnter(Collider& other) override {
        Write("enter", other);
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void OnCollisionExit(Collider& other) override { Write("collision-exit", other); }
};

// Moves its object by transform every frame, as bullets and tweens do.
struct Mover : Component {
    // In units per second, since Update scales it by the length of the frame.
    Vec2 velocity;
    void Update() override { transform().Translate(velocity * world().time().deltaTime); }
};

// Members are built in the order written and torn down in reverse. physics is taken from world, so
// world has to come before it.
class PhysicsTest : public ::testing::Test {
protected:
    Lines journal;  // outlives the world: its tear-down still delivers exits
    World world;
    PhysicsSystem& physics = world.System<PhysicsSystem>();

    // Two bodies of the default radius touch while their centres are less than 1 apart. The
    // position is in world space even when a parent is given.
    GameObject* Body(const std::string& name, Vec2 position, float radius = 0.5f,
                     GameObject* parent = nullptr) {
        GameObject* o = world.CreateObject(name, parent);
        o->transform().SetPosition(position);
        o->AddComponent<CircleCollider>()->SetRadius(radius);
        o->AddComponent<Recorder>()->journal = &journal;
        return o;
    }
    // Assumes that the object has a collider, as the pointer is not checked.
    static Collider& ColliderOf(GameObject* o) { return *o->GetComponent<Collider>(); }
    static Recorder& RecorderOf(GameObject* o) { return *o->GetComponent<Recorder>(); }
    void Step() { world.Frame(0.02f); }  // exactly one physics step
    // A moved-from vector is valid but its content is unspecified, so it is cleared to make the
    // next lines start from empty.
    Lines Take() {
        Lines out = std::move(journal);
        journal.clear();
        return out;
    }
};

}  // namespace

TEST_F(PhysicsTest, EnterAndExitReachBothObjectsAfterTheStepOnly) {
    // Marks the FixedUpdate phase in the same journal, so the lists show that contact callbacks
    // come after it.
    struct StepMarker : Component {
        Lines* journal;
        void FixedUpdate() override { journal->push_back("fixed update"); }
    };
    GameObject* a = Body("a", {0, 0});
    GameObject* b = Body("b", {3, 0});
    a->AddComponent<StepMarker>()->journal = &journal;
    Step();
    EXPECT_EQ(Take(), Lines{"fixed update"});

    // 0.8 is inside the summed radii of 1, but the overlap is noticed only in a physics step.
    b->transform().SetPosition(Vec2{0.8f, 0});
    world.Frame(0.005f);  // no physics step in this frame: nothing is reported yet
    EXPECT_TRUE(Take().empty());
    // 0.005 + 0.015 completes the 0.02 s step that the frame before left unfinished.
    world.Frame(0.015f);
    EXPECT_EQ(Take(), (Lines{"fixed update", "a enter b", "b enter a"}));
    EXPECT_TRUE(physics.IsTouching(ColliderOf(a), ColliderOf(b)));

    Step();
    EXPECT_EQ(Take(), Lines{"fixed update"}) << "an ongoing contact is not entered again";

    // Just beyond the summed radii of 1, so the contact must end without any extra margin.
    b->transform().SetPosition(Vec2{1.01f, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"fixed update", "a exit b", "b exit a"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
}

TEST_F(PhysicsTest, BodiesMovedByTransformMeetAndPartFollowingTheirWorldTransform) {
    // The ship's collider sits on a child of a rotated parent: local (1, 0) is world (0, 1) from
    // the parent, so the child travels along y = 1 as the parent moves along x.
    GameObject* ship = world.CreateObject("ship");
    ship->transform().SetPosition(Vec2{-3, 0});
    ship->transform().SetRotation(90);
    ship->AddComponent<Mover>()->velocity = {3, 0};
    GameObject* hull = Body("hull", {0, 0}, 0.25f, ship);
    // Replaces the world position that Body has just set. No frame runs in between, so the first
    // place is never tested for contacts.
    hull->transform().SetLocalPosition(Vec2{1, 0});
    GameObject* rock = Body("rock", {3, 1}, 0.25f);
    rock->AddComponent<Mover>()->velocity = {-3, 0};

    std::vector<float> gaps;  // centre distance when each event reached the rock
    // Measures inside the callback, so it sees the distance at the moment of delivery and not
    // after the frame.
    struct Gap : Component {
        std::vector<float>* out;
        GameObject* other;
        float Now() const {
            return Vec3::Distance(transform().position(), other->transform().position());
        }
        void OnTriggerEnter(Collider&) override { out->push_back(Now()); }
        void OnTriggerExit(Collider&) override { out->push_back(Now()); }
    };
    auto* gap = rock->AddComponent<Gap>();
    gap->out = &gaps;
    gap->other = hull;
    // The centres start 6 apart and close at 6 units per second, so they meet after 1 s and are 6
    // apart again after 2 s, which leaves room for both events.
    for (int i = 0; i < 120; ++i)
        world.Frame(1.0f / 60.0f);
    EXPECT_EQ(Take(),
              (Lines{"hull enter rock", "rock enter hull", "hull exit rock", "rock exit hull"}));
    ASSERT_EQ(gaps.size(), 2u);
    // Closing at 6 units/s, 0.1 units per frame: each event comes within a frame's travel of
    // the moment the circles (radii summing to 0.5) start and stop overlapping.
    EXPECT_LE(gaps[0], 0.5f);
    // 60 frames hold only 50 physics steps, so now and then a frame has none and an event can come
    // two frames late. That is 0.2 units, within the 0.25 allowed.
    EXPECT_GT(gaps[0], 0.5f - 0.25f);
    EXPECT_GT(gaps[1], 0.5f);
    EXPECT_LT(gaps[1], 0.5f + 0.25f);
}

TEST_F(PhysicsTest, LayersAndObjectsDecideWhichPairsAreTested) {
    // Set once for (1, 2), the rule has to hold for (2, 1) as well.
    physics.SetLayerCollision(1, 2, false);
    struct Case {
        int layerA, layerB;
        bool touch;
    };
    const Case cases[] = {{1, 2, false}, {2, 1, false}, {1, 1, true}, {0, 2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.layerA) + " vs " + std::to_string(c.layerB));
        GameObject* a = Body("a", {0, 0});
        GameObject* b = Body("b", {0.5f, 0});
        ColliderOf(a).SetLayer(c.layerA);
        ColliderOf(b).SetLayer(c.layerB);
        Step();
        // A touching pair writes two lines, one from each side.
        EXPECT_EQ(Take().size(), c.touch ? 2u : 0u);
        EXPECT_EQ(physics.IsTouching(ColliderOf(a), ColliderOf(b)), c.touch);
        // Removes the pair at once so that the next case meets no leftovers; the Take below drops
        // the exits this causes.
        world.DestroyImmediate(a);
        world.DestroyImmediate(b);
        Take();
    }

    // Changing the matrix applies to contacts already touching, and to pairs already inside.
    GameObject* a = Body("a", {0, 0});
    GameObject* b = Body("b", {0.5f, 0});
    ColliderOf(a).SetLayer(1);
    ColliderOf(b).SetLayer(1);
    Step();
    Take();
    // Nothing moves here: the step has to act on the changed rule alone and end a contact whose
    // shapes still overlap.
    physics.SetLayerCollision(1, 1, false);
    Step();
    EXPECT_EQ(Take(), (Lines{"a exit b", "b exit a"}));
    physics.SetLayerCollision(1, 1, true);
    Step();
    EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));
    // So does moving a collider to another layer, with nothing moving.
    ColliderOf(b).SetLayer(2);
    Step();
    EXPECT_EQ(Take(), (Lines{"a exit b", "b exit a"}));
    ColliderOf(b).SetLayer(0);
    Step();
    EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));
    // Two shapes of one object never touch each other.
    a->AddComponent<BoxCollider>();
    // The circle of a already touches b, so only the new box has a contact to report. The box also
    // overlaps that circle, which must stay silent.
    Step();
    EXPECT_EQ(Take(), (Lines{"b enter a", "a enter b"}))
        << "the box, newer than b's collider, touches b only";

    physics.SetLayerName(8, "Enemy");
    physics.SetLayerName(9, "EnemyBullet");
    physics.SetLayerCollision("Enemy", "EnemyBullet", false);
    // The rule was set by name as (8, 9) and is read here as (9, 8). Layer 8 still collides with
    // itself.
    EXPECT_FALSE(physics.LayersCollide(9, 8));
    EXPECT_TRUE(physics.LayersCollide(8, 8));
    EXPECT_EQ(physics.LayerIndex("EnemyBullet"), 9);
    // An unknown name gives -1, which lies outside the layer range 0..31.
    EXPECT_EQ(physics.LayerIndex("Nothing"), -1);
}

TEST_F(PhysicsTest, MoversFindTargetsOnlyOnLayersTheirOwnTouches) {
    // As in a battle: bullets (4) hit enemies (3) and pass through each other and the ship (5).
    for (int layer : {3, 4, 5})
        physics.SetLayerCollision(4, layer, layer == 3);
    GameObject* enemy = Body("enemy", {0, 3});
    GameObject* ship = Body("ship", {2, 3});
    ColliderOf(enemy).SetLayer(5);  // starts on another layer and moves over: lives in the
    ColliderOf(enemy).SetLayer(3);  // tree of its new layer only
    ColliderOf(ship).SetLayer(5);
    // 0.1 is less than the summed radii of 0.2, so the first two would meet if their layer touched
    // itself. The third flies straight through the ship at x = 2.
    for (float x : {0.0f, 0.1f, 2.0f}) {  // the first two overlap each other
        GameObject* bullet = Body("bullet", {x, 0}, 0.1f);
        ColliderOf(bullet).SetLayer(4);
        bullet->AddComponent<Mover>()->velocity = {0, 10};
    }
    // 30 steps at 10 units per second carry the bullets from y = 0 to about 6, past the targets at
    // y = 3, so the exits happen too.
    for (int i = 0; i < 30; ++i)
        Step();
    const Lines lines = Take();
    // Counts exact lines, so the result does not depend on how the events of several bullets
    // interleave.
    auto count = [&](const std::string& line) {
        return std::count(lines.begin(), lines.end(), line);
    };
    EXPECT_EQ(count("enemy enter bullet"), 2) << "the two bullets under the enemy";
    EXPECT_EQ(count("enemy exit bullet"), 2);
    EXPECT_EQ(count("ship enter bullet"), 0);
    EXPECT_EQ(count("bullet enter bullet"), 0) << "bullets never meet each other";
}

TEST_F(PhysicsTest, DisabledColliderEndsItsContactsUntilReEnabledWhileOverlapping) {
    GameObject* a = Body("a", {0, 0});
    Body("b", {0.5f, 0});
    Step();
    Take();
    Collider& shield = ColliderOf(a);
    shield.SetEnabled(false);
    // At once, to the other side and to the still-active object of the disabled collider.
    EXPECT_EQ(Take(), (Lines{"a exit b", "b exit a"}));
    Step();
    Step();
    EXPECT_TRUE(Take().empty()) << "no contact while disabled, even overlapping";
    // Enabling reports nothing by itself; the contact starts again only in a physics step.
    shield.SetEnabled(true);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"})) << "a new contact after re-enabling";
}

TEST_F(PhysicsTest, DestroyedObjectEndsItsContactsAndTheOtherSideSeesIt) {
    GameObject* a = Body("a", {0, 0});
    GameObject* b = Body("b", {0.5f, 0});
    // Touches a at a distance of 0.6 but is 1.1 away from b, so each neighbour has one contact,
    // with a.
    GameObject* c = Body("c", {-0.6f, 0});
    Step();
    Take();
    world.Destroy(a);
    world.Frame(0.001f);  // destroyed at the end of this frame
    // The dying object hears nothing; the others get the exit while its collider still exists.
    EXPECT_EQ(Take(), (Lines{"b exit a", "c exit a"}));
    EXPECT_EQ(physics.ColliderCount(), 2u);
    EXPECT_EQ(physics.ContactCount(), 0u);  // b and c are 1.1 apart: not touching
    // Brings b within 0.4 of c, so the survivors must still be able to start a contact of their
    // own.
    b->transform().SetPosition(Vec2{-0.2f, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"b enter c", "c enter b"}));
    // b goes first while c is still alive, so c hears the exit. When c follows, nobody is left to
    // hear anything.
    world.Destroy(b);
    world.Destroy(c);
    world.Frame(0.001f);
    EXPECT_EQ(Take(), Lines{"c exit b"});
    EXPECT_EQ(physics.ColliderCount(), 0u);
}

TEST_F(PhysicsTest, ObjectDeactivatedByACallbackMidDeliveryEndsItsContactsCleanly) {
    GameObject* e1 = Body("e1", {-0.3f, 0});
    GameObject* e2 = Body("e2", {0.3f, 0});
    GameObject* bullet = Body("bullet", {0, 0}, 0.1f);
    ColliderOf(e1).SetLayer(1);
    ColliderOf(e2).SetLayer(1);
    ColliderOf(bullet).SetLayer(2);
    // The enemies are 0.6 apart and would touch each other; this leaves only their contacts with
    // the bullet.
    physics.SetLayerCollision(1, 1, false);
    // The bullet recycles itself on its first hit, as pooled bullets do.
    RecorderOf(bullet).onEnter = [bullet](Collider&) { bullet->SetActive(false); };
    Step();
    // Both contacts were found in one step. The bullet switches itself off during the first, so it
    // hears nothing more, but e2 still gets the enter already due. The exits follow once the
    // enters are through, so each enemy sees a matching pair.
    EXPECT_EQ(Take(), (Lines{"e1 enter bullet", "bullet enter e1", "e2 enter bullet",
                             "e1 exit bullet", "e2 exit bullet"}));
    EXPECT_EQ(physics.ContactCount(), 0u);
    Step();
    EXPECT_TRUE(Take().empty());

    // Activated again inside both enemies: new contacts on the next step. An enemy spawning a
    // collider from its callback gets that contact on the step after.
    RecorderOf(bullet).onEnter = nullptr;
    // Adds a collider in the middle of a delivery. The spark stays on layer 0, which still touches
    // layers 1 and 2, and it overlaps the bullet and both enemies.
    RecorderOf(e2).onEnter = [this](Collider& other) {
        if (other.gameObject().name() == "bullet") Body("spark", {0.05f, 0}, 0.05f);
    };
    bullet->SetActive(true);
    EXPECT_TRUE(Take().empty());
    Step();
    EXPECT_EQ(Take(),
              (Lines{"e1 enter bullet", "bullet enter e1", "e2 enter bullet", "bullet enter e2"}));
    Step();
    // The spark is the newest object, so it stands second in each pair, and the pairs follow the
    // age of the other side: e1, e2, bullet.
    EXPECT_EQ(Take(), (Lines{"e1 enter spark", "spark enter e1", "e2 enter spark", "spark enter e2",
                             "bullet enter spark", "spark enter bullet"}));
}

TEST_F(PhysicsTest, ContactsOfOneStepAreDeliveredInCreationOrder) {
    // Created 1, 2, 3 but switched on 3, 1, 2: the delivery order must not follow registration.
    GameObject* o1 = Body("1", {0, 0});
    GameObject* o2 = Body("2", {0.1f, 0});
    GameObject* o3 = Body("3", {0.2f, 0});
    // Switched off before the first step, so no contact exists yet when they are switched on again
    // in another order.
    for (GameObject* o : {o1, o2, o3})
        ColliderOf(o).SetEnabled(false);
    for (GameObject* o : {o3, o1, o2})
        ColliderOf(o).SetEnabled(true);
    // Pairs come ordered by their older collider and then by the newer one, and the older side
    // hears each contact first.
    Step();
    EXPECT_EQ(Take(), (Lines{"1 enter 2", "2 enter 1", "1 enter 3", "3 enter 1", "2 enter 3",
                             "3 enter 2"}));
}

TEST_F(PhysicsTest, FastBulletHitsASmallOrThinTargetExactlyOnce) {
    struct Case {
        const char* name;
        float fps;
        float enemyRadius;   // 0: a 1 x 0.04 bar
        float bulletRadius;  // 0: a 0.06 x 0.1 box
        // Set where the sampled positions all fall outside the target, so that the case can also
        // be run with sweeping off.
        bool discreteMisses;
    };
    const Case cases[] = {
        {"60 fps, bullet r 0.05, enemy r 0.3", 60, 0.3f, 0.05f, false},
        {"30 fps, bullet r 0.05, enemy r 0.3", 30, 0.3f, 0.05f, false},
        {"60 fps, needle through a thin bar", 60, 0, 0.02f, true},
        {"30 fps, needle through a thin bar", 30, 0, 0.02f, true},
        {"30 fps, box bullet through a small circle", 30, 0.05f, 0, true},
        {"30 fps, box bullet through a thin bar", 30, 0, 0, true},
    };
    for (const Case& c : cases) {
        // Runs each case with sweeping and, where sampling alone misses, once more without it, to
        // prove that the sweep is what finds the hit.
        for (const bool sweep : {true, false}) {
            if (!sweep && !c.discreteMisses) continue;
            SCOPED_TRACE(std::string(c.name) + (sweep ? "" : ", without sweeping"));
            // Declared before the world, so that it is still there when tear-down delivers an
            // exit.
            Lines lines;
            World w;
            auto& physics = w.System<PhysicsSystem>();
            // A limit of 0 switches sweeping off.
            if (!sweep) physics.SetMaxSweepDistance(0);
            GameObject* enemy = w.CreateObject("enemy");
            if (c.enemyRadius > 0) {
                enemy->AddComponent<CircleCollider>()->SetRadius(c.enemyRadius);
            } else {
                enemy->AddComponent<BoxCollider>()->SetSize({1, 0.04f});
            }
            enemy->AddComponent<Recorder>()->journal = &lines;
            GameObject* bullet = w.CreateObject("bullet");
            // Starts so that frame-by-frame positions straddle the target's band.
            bullet->transform().SetPosition(Vec2{0, -3.13f});
            if (c.bulletRadius > 0) {
                bullet->AddComponent<CircleCollider>()->SetRadius(c.bulletRadius);
            } else {
                bullet->AddComponent<BoxCollider>()->SetSize({0.06f, 0.1f});
            }
            bullet->AddComponent<Recorder>()->journal = &lines;
            // At 15 units per second a frame covers 0.25 at 60 fps and 0.5 at 30. Starting from
            // -3.13 the bullet goes from -0.13 straight to 0.12 or 0.37, while needle and bar
            // overlap only within 0.04 of the origin.
            bullet->AddComponent<Mover>()->velocity = {0, 15};
            // Half a second of frames covers 7.5 units, from -3.13 to 4.37, so the bullet ends
            // well past the target and the exit is due as well.
            for (int frame = 0; frame < static_cast<int>(c.fps / 2); ++frame)
                w.Frame(1.0f / c.fps);
            EXPECT_GT(bullet->transform().position().y, 3.0f);
            if (sweep) {
                EXPECT_EQ(lines, (Lines{"enemy enter bullet", "bullet enter enemy",
                                        "enemy exit bullet", "bullet exit enemy"}));
            } else {
                EXPECT_TRUE(lines.empty()) << "this case is one that sampling positions misses";
            }
            w.DestroyImmediate(bullet);
        }
    }

    // A contact found only along the way ends on the next step, even if nothing moves again.
    GameObject* bar = Body("bar", {0, 0});
    // The circle from Body has a radius of 0.5 and would catch the needle at both ends of its
    // jump, so it is switched off in favour of the thin box.
    bar->GetComponent<CircleCollider>()->SetEnabled(false);
    bar->AddComponent<BoxCollider>()->SetSize({1, 0.04f});
    GameObject* needle = Body("needle", {0, -0.25f}, 0.02f);
    Step();
    // Jumps 0.5 across the bar, with both ends outside the 0.04 within which the two overlap.
    needle->transform().SetPosition(Vec2{0, 0.25f});
    Step();
    EXPECT_EQ(Take(), (Lines{"bar enter needle", "needle enter bar"}));
    Step();
    EXPECT_EQ(Take(), (Lines{"bar exit needle", "needle exit bar"}));

    // A jump longer than the sweep distance is a teleport (a pooled bullet put back at the gun):
    // nothing on the way is hit.
    needle->transform().SetPosition(Vec2{0, -3});
    Step();
    // This jump of 6 and the one before it of 3.25 both cross the bar and are over the default
    // limit, while the jump of 0.5 above was swept.
    needle->transform().SetPosition(Vec2{0, 3});
    Step();
    EXPECT_TRUE(Take().empty());
}

TEST_F(PhysicsTest, ThrowingCallbackIsLoggedAndDeliveryGoesOn) {
    struct Faulty : Component {
        void OnTriggerEnter(Collider&) override { throw std::runtime_error("no shield"); }
    };
    GameObject* a = world.CreateObject("a");
    a->AddComponent<CircleCollider>();
    // Added ahead of the Recorder, so the test shows that a throw in one component does not keep
    // the event from another on the same object.
    a->AddComponent<Faulty>();
    a->AddComponent<Recorder>()->journal = &journal;
    Body("b", {0.5f, 0});
    LogCapture log;
    Step();
    EXPECT_TRUE(log.Contains("Uncaught error in a: no shield"));
    EXPECT_EQ(Take(), (Lines{"a enter b", "b enter a"}));
    // Is 0.7 from a but 1.2 from b, so it touches a only. The faulty component throws again on
    // this contact.
    Body("c", {-0.7f, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"a enter c", "c enter a"})) << "later steps still deliver";
}

TEST_F(PhysicsTest, ShapesFollowRotationScaleAndOffset) {
    enum Kind { Box, Triangle, OffsetCircle };
    struct Case {
        const char* name;
        Kind kind;
        Vec2 size;  // of the box
        float rotation;
        Vec2 scale;
        Vec2 probe;
        bool touching;
    };
    // Hits are mixed with points that would be hit if the transform were ignored. In the space of
    // the box at 45 degrees, (0.9, 0) is (0.64, -0.64), beyond the half height of 0.2. The scaled
    // box reaches 1 in x and 0.25 in y, so 0.9 is in and 0.3 is out. The triangle turned by 90 has
    // its corners at (0, 0), (0, 1) and (-1, 0).
    const Case cases[] = {
        {"box at 45, on its diagonal", Box, {2, 0.4f}, 45, {1, 1}, {0.5f, 0.5f}, true},
        {"box at 45, where it lay unrotated", Box, {2, 0.4f}, 45, {1, 1}, {0.9f, 0}, false},
        {"box at 45, other end", Box, {2, 0.4f}, 45, {1, 1}, {-0.6f, -0.6f}, true},
        {"box at 45, across the diagonal", Box, {2, 0.4f}, 45, {1, 1}, {0.6f, -0.6f}, false},
        {"box scaled 2 x 0.5, stretched side", Box, {1, 1}, 0, {2, 0.5f}, {0.9f, 0}, true},
        {"box scaled 2 x 0.5, squashed side", Box, {1, 1}, 0, {2, 0.5f}, {0, 0.3f}, false},
        {"triangle at 90, turned part", Triangle, {}, 90, {1, 1}, {-0.3f, 0.3f}, true},
        {"triangle at 90, where it lay", Triangle, {}, 90, {1, 1}, {0.3f, 0.3f}, false},
        {"triangle mirrored in x", Triangle, {}, 0, {-1, 1}, {-0.3f, 0.3f}, true},
        {"triangle mirrored in x, where it lay", Triangle, {}, 0, {-1, 1}, {0.3f, 0.3f}, false},
        {"circle offset (1,0) at 90", OffsetCircle, {}, 90, {1, 1}, {0, 1}, true},
        {"circle offset (1,0) at 90, unturned place", OffsetCircle, {}, 90, {1, 1}, {1, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World w;
        GameObject* target = w.CreateObject("target");
        target->transform().SetRotation(c.rotation);
        target->transform().SetLocalScale({c.scale.x, c.scale.y, 1});
        Collider* shape = nullptr;
        if (c.kind == Box) {
            auto* box = target->AddComponent<BoxCollider>();
            box->SetSize(c.size);
            shape = box;
        } else if (c.kind == Triangle) {
            auto* poly = target->AddComponent<PolygonCollider>();
            // A scale of -1 in x reverses the direction in which these corners run, so the overlap
            // test must cope with both directions.
            const Vec2 points[] = {{0, 0}, {1, 0}, {0, 1}};
            EXPECT_TRUE(poly->SetPoints(points));
            shape = poly;
        } else {
            auto* circle = target->AddComponent<CircleCollider>();
            circle->SetRadius(0.2f);
            // The offset is in local space: with the object turned by 90 degrees, (1, 0) puts the
            // circle at (0, 1).
            circle->SetOffset({1, 0});
            shape = circle;
        }
        GameObject* probe = w.CreateObject("probe");
        probe->transform().SetPosition(c.probe);
        auto* point = probe->AddComponent<CircleCollider>();
        // So small that it acts as a test of a single point.
        point->SetRadius(0.01f);
        w.Frame(0.02f);
        EXPECT_EQ(w.System<PhysicsSystem>().IsTouching(*shape, *point), c.touching);
    }
}

TEST_F(PhysicsTest, MovePositionReachesTheTargetOnTheNextStep) {
    GameObject* ship = Body("ship", {0, 0});
    // Gives the ship a depth that the 2D move below must leave alone.
    ship->transform().SetPosition({0, 0, 5});
    Body("coin", {2, 0}, 0.2f);
    auto* body = ship->AddComponent<Rigidbody2D>();
    Step();
    // Only records the target; the position keeps its old value until a physics step applies the
    // move.
    body->MovePosition({2, 0});
    EXPECT_EQ(body->position(), (Vec2{0, 0}));
    world.Frame(0.005f);  // a frame without a physics step
    EXPECT_TRUE(body->HasPendingMove());
    EXPECT_EQ(body->position(), (Vec2{0, 0}));
    world.Frame(0.015f);
    EXPECT_EQ(body->position(), (Vec2{2, 0}));
    EXPECT_EQ(ship->transform().position().z, 5.0f);
    EXPECT_FALSE(body->HasPendingMove());
    EXPECT_EQ(Take(), (Lines{"ship enter coin", "coin enter ship"}))
        << "contacts are found at the target within the same step";

    // Moved from FixedUpdate: applied by the physics part of that same step.
    struct Steer : Component {
        // Asks for the same target in each step, in the phase that runs before contacts are worked
        // out.
        void FixedUpdate() override { GetComponent<Rigidbody2D>()->MovePosition({-4, 1}); }
    };
    ship->AddComponent<Steer>();
    Step();  // Steer starts in this frame's start phase, then steers in its physics step
    EXPECT_EQ(body->position(), (Vec2{-4, 1}));
    // At (-4, 1) the ship is more than 6 from the coin, so the contact ends in the same step that
    // made the move.
    EXPECT_EQ(Take(), (Lines{"ship exit coin", "coin exit ship"}));
}

TEST_F(PhysicsTest, NonTriggerPairsReportOnlyTheirEnd) {
    GameObject* arrow = Body("arrow", {0, 0});
    GameObject* peg = Body("peg", {3, 0});
    GameObject* zone = Body("zone", {-3, 0});
    // Colliders made by Body start as triggers; both sides must be solid for the contact to count
    // as a collision.
    ColliderOf(arrow).SetIsTrigger(false);
    ColliderOf(peg).SetIsTrigger(false);
    peg->transform().SetPosition(Vec2{0.5f, 0});
    Step();
    EXPECT_TRUE(Take().empty()) << "two solid colliders: no trigger enter";
    // The start of a solid contact writes nothing to the journal, so IsTouching has to confirm
    // that it exists.
    EXPECT_TRUE(physics.IsTouching(ColliderOf(arrow), ColliderOf(peg)));
    // Both pairs change in one step: the peg leaves the arrow while the zone comes within 0.5 of
    // it.
    peg->transform().SetPosition(Vec2{3, 0});
    zone->transform().SetPosition(Vec2{-0.5f, 0});
    Step();
    EXPECT_EQ(Take(), (Lines{"arrow collision-exit peg", "peg collision-exit arrow",
                             "arrow enter zone", "zone enter arrow"}))
        << "a trigger against a solid collider is a trigger contact";
}

TEST_F(PhysicsTest, BadShapeInputIsReportedAndTheCurrentValueKept) {
    GameObject* o = world.CreateObject("thing");
    auto* circle = o->AddComponent<CircleCollider>();
    auto* box = o->AddComponent<BoxCollider>();
    // Gets no valid points in this test, so the 4 points counted at the end are those it was
    // created with.
    auto* poly = o->AddComponent<PolygonCollider>();
    const Vec2 two[] = {{0, 0}, {1, 0}};
    // Enough points, but all on one line, so the count passes and the area is what fails.
    const Vec2 line[] = {{0, 0}, {1, 0}, {2, 0}};
    // The third corner is pushed inwards. The message counts points from 0: seen along the edge
    // from (2, 0) to (0.5, 0.5), point 3 at (0, 2) gives a cross product of -1.5 * 2 - 0.5 * -2 =
    // -2, which puts it on the outer side.
    const Vec2 dart[] = {{0, 0}, {2, 0}, {0.5f, 0.5f}, {0, 2}};
    // A five-pointed star drawn in one stroke turns the same way at each corner, so a check of
    // neighbouring turns alone would accept it. It is refused only if points are tested against
    // edges further away.
    const Vec2 star[] = {{0.0000f, 1.0000f},
                         {-0.5878f, -0.8090f},
                         {0.9511f, 0.3090f},
                         {-0.9511f, 0.3090f},
                         {0.5878f, -0.8090f}};
    struct Case {
        std::function<bool()> set;
        std::string message;
    };
    const Case cases[] = {
        {[&] { return circle->SetRadius(-1); },
         "CircleCollider on 'thing': radius -1 is negative or not finite; keeping 0.5"},
        {[&] {
             return box->SetSize({1, -2});
         },
         "BoxCollider on 'thing': size (1, -2) is negative or not finite; keeping (1, 1)"},
        {[&] { return poly->SetPoints(two); }, "a polygon needs 3 to 8 points, got 2"},
        {[&] { return poly->SetPoints(line); }, "the points enclose no area"},
        {[&] { return poly->SetPoints(dart); },
         "do not form a convex polygon (point 3 lies outside the edge from point 1 to point 2)"},
        {[&] { return poly->SetPoints(star); }, "do not form a convex polygon"},
        {[&] { return circle->SetLayer(32); }, "layer 32 is out of range 0..31; keeping layer 0"},
        {[&] {
             // The result of this call is not used; the lambda returns false by hand because the
             // loop below expects that from each case.
             physics.SetLayerCollision("Nope", "Enemy", false);
             return false;
         },
         "unknown layer name 'Nope'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Opened anew for each case, so the count of one error covers this call alone.
        LogCapture log;
        EXPECT_FALSE(c.set());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains(c.message));
    }
    // A refused value must leave the old one whole, neither clamped nor stored in part.
    EXPECT_EQ(circle->radius(), 0.5f);
    EXPECT_EQ(box->size(), (Vec2{1, 1}));
    EXPECT_EQ(poly->points().size(), 4u);
    EXPECT_EQ(circle->layer(), 0);
}
