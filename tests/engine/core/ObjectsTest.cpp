/*
 * Checks how objects, transforms and components behave in a World, together with seeded random
 * numbers, screen mapping and pointer input. Each object test builds its own World, creates
 * objects through it and works on the pointers it hands out; Destroy takes effect only when a
 * frame is run. Random, Screen and Input are used through static calls instead, so those tests set
 * or reset that shared state before they check it. The small components at the top give lookups an
 * interface to find that is not itself a Component.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/platform/Display.h"
#include "engine/platform/Input.h"

using namespace Engine;

namespace {
// Does not derive from Component, so a lookup by this type has to cross from the component to its
// other base.
struct IHealthLike {
    virtual ~IHealthLike() = default;
    virtual void Hit(int) = 0;
};
struct Enemy : Component, IHealthLike {
    int hp = 3;
    void Hit(int d) override { hp -= d; }
};
// Lacks the interface, so a lookup by IHealthLike has to pass over it.
struct Plain : Component {};
// The interface sits after the component part, so its pointer differs from the component's.
struct Shooter : Component {
    int shots = 0;
};
struct Boss : Shooter, IHealthLike {
    int hp = 9;
    void Hit(int d) override { hp -= d; }
};

// Compares with a tolerance because rotated and scaled float coordinates seldom come out exact.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4);
    EXPECT_NEAR(a.y, b.y, 1e-4);
    EXPECT_NEAR(a.z, b.z, 1e-4);
}
}  // namespace

TEST(Transforms, WorldValuesComposeThroughParents) {
    World world;
    GameObject* parent = world.CreateObject("p");
    GameObject* child = world.CreateObject("c", parent);
    parent->transform().SetLocalPosition({1, 2, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    child->transform().SetLocalPosition({1, 0, 0});
    ExpectNear(child->transform().position(), {1, 4, 0});  // (1,0) scaled 2, turned 90, moved
    EXPECT_NEAR(child->transform().rotation(), 90, 1e-4);

    // A world position is turned into a local one by undoing the parent: (5, 5) less (1, 2) is (4,
    // 3), turned back by 90 degrees is (3, -4), halved is (1.5, -2).
    child->transform().SetPosition({5, 5, 0});
    ExpectNear(child->transform().position(), {5, 5, 0});
    ExpectNear(parent->transform().InverseTransformPoint({5, 5, 0}),
               child->transform().localPosition());
}

TEST(Transforms, ReparentingKeepsTheWorldPose) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->transform().SetPosition({3, 0, 0});
    b->transform().SetPosition({0, 4, 0});
    b->transform().SetLocalRotation(30);
    GameObject* o = world.CreateObject("o", a);
    o->transform().SetLocalPosition({1, 1, 0});
    const Vec3 before = o->transform().position();
    // Passing true works out a new local pose so that the world pose stays at (4, 1) and 0
    // degrees; under b, which is turned by 30, that takes a local rotation of -30.
    o->SetParent(b, true);
    ExpectNear(o->transform().position(), before);
    EXPECT_NEAR(o->transform().rotation(), 0, 1e-4);
    EXPECT_EQ(o->parent(), b);
    EXPECT_EQ(a->childCount(), 0u);
    // A root has no parent space, so its world and local positions must be the same.
    o->SetParent(nullptr, false);
    ExpectNear(o->transform().position(), o->transform().localPosition());
}

TEST(Transforms, PointTheUpAxisAlongAVector) {
    World world;
    Transform& t = world.CreateObject("o")->transform();
    struct Case {
        Vec2 v;
        float degrees;
    };
    // Rotation 0 points along (0, 1) and angles grow anticlockwise, so (-1, 0) is 90. The vector
    // of length 2 shows that only the direction counts.
    for (Case c : {Case{{0, 1}, 0}, Case{{-1, 0}, 90}, Case{{0, -2}, 180}, Case{{1, 0}, -90}}) {
        t.SetUp(c.v);
        // The remainder folds the difference into -180..180, so equal directions written a full
        // turn apart agree: 270 against -90 differs by 360, which folds to 0.
        EXPECT_NEAR(std::remainder(t.rotation() - c.degrees, 360.0f), 0, 1e-3)
            << c.v.x << "," << c.v.y;
        ExpectNear(t.up(), Vec3(c.v.Normalized()));
    }
}

TEST(Objects, ChildrenByIndexAndNameAndComponentsByInterface) {
    World world;
    GameObject* level = world.CreateObject("Level");
    GameObject* w1 = world.CreateObject("Wave1", level);
    GameObject* w2 = world.CreateObject("Wave2", level);
    GameObject* deep = world.CreateObject("deep", w2);
    deep->AddComponent<Plain>();
    auto* enemy = deep->AddComponent<Enemy>();
    EXPECT_EQ(level->childCount(), 2u);
    EXPECT_EQ(level->Child(1), w2);
    EXPECT_EQ(level->Child(2), nullptr);
    EXPECT_EQ(level->FindChild("Wave1"), w1);
    EXPECT_EQ(level->FindChild("deep"), nullptr) << "direct children only";
    // Plain was added first, so the search must skip it. The comparison converts enemy to its
    // IHealthLike part, so both sides point at the same subobject.
    EXPECT_EQ(deep->GetComponent<IHealthLike>(), enemy);
    // Unlike FindChild, this search goes below the direct children: the match sits two levels
    // down.
    EXPECT_EQ(level->GetComponentInChildren<IHealthLike>(), enemy);
    // deep keeps its own active flag but becomes inactive through w2, which is enough to hide its
    // components from the default search.
    w2->SetActive(false);
    EXPECT_EQ(level->GetComponentInChildren<IHealthLike>(), nullptr);
    EXPECT_EQ(level->GetComponentInChildren<IHealthLike>(true), enemy);

    // A handle can be held through the interface and still follows the life of the component
    // behind it.
    Handle<IHealthLike> weak(deep->GetComponent<IHealthLike>());
    weak->Hit(1);
    EXPECT_EQ(enemy->hp, 2);
    world.Destroy(deep);
    // Destroy only marks the object; the handle reads empty once this frame has ended.
    world.Frame(0.01f);
    EXPECT_FALSE(weak);
}

TEST(Objects, LookupsByTypeAnswerAsDynamicCastEveryTime) {
    // The first round works each (class, type) pair out; the later rounds answer from what was
    // learnt, so each must still give the object's own part, at its own offset, or none.
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    auto* plainA = a->AddComponent<Plain>();
    auto* bossA = a->AddComponent<Boss>();
    auto* bossB = b->AddComponent<Boss>();
    // Added after the Boss, which is a Shooter too, so the list below must hold both in the order
    // they were added.
    auto* shooterB = b->AddComponent<Shooter>();
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(a->GetComponent<Plain>(), plainA);
        EXPECT_EQ(a->GetComponent<Shooter>(), bossA) << "a base class finds the derived one";
        EXPECT_EQ(a->GetComponent<Boss>(), bossA);
        // The cast yields the address of the interface part inside bossA, so a result left at the
        // component's own address would fail here.
        EXPECT_EQ(a->GetComponent<IHealthLike>(), static_cast<IHealthLike*>(bossA));
        EXPECT_EQ(b->GetComponent<IHealthLike>(), static_cast<IHealthLike*>(bossB));
        EXPECT_EQ(b->GetComponent<Plain>(), nullptr);
        EXPECT_EQ(static_cast<const GameObject*>(b)->GetComponent<const Boss>(), bossB);
        std::vector<Shooter*> shooters;
        b->GetComponents<Shooter>(shooters);
        EXPECT_EQ(shooters, (std::vector<Shooter*>{bossB, shooterB}));
        std::vector<IHealthLike*> healths;
        a->GetComponentsInChildren<IHealthLike>(healths);
        ASSERT_EQ(healths.size(), 1u);
        // Writes through the pointer just found, so a wrong offset would miss hp: three rounds
        // take it from 9 to 6.
        healths[0]->Hit(1);
    }
    EXPECT_EQ(bossA->hp, 6);
    // A component made before its object is found the plain way.
    Boss loose;
    // loose belongs to no object, so the cast has to work from the component alone.
    EXPECT_EQ(ComponentCast<IHealthLike>(static_cast<Component*>(&loose)),
              static_cast<IHealthLike*>(&loose));
    EXPECT_EQ(ComponentCast<Plain>(static_cast<Component*>(&loose)), nullptr);
}

TEST(Objects, PersistentObjectsSurviveASceneUnload) {
    World world;
    GameObject* keep = world.CreateObject("managers");
    world.CreateObject("child", keep);
    GameObject* scene = world.CreateObject("level");
    GameObject* nested = world.CreateObject("moved", scene);
    world.DontDestroyOnLoad(nested);  // a nested object moves to the root first
    world.DontDestroyOnLoad(keep);
    Handle<GameObject> hs(scene);
    // Takes effect at once, with no frame to wait for. nested has already left scene by now and so
    // is not taken along.
    world.UnloadSceneObjects();
    EXPECT_FALSE(hs);
    ASSERT_EQ(world.Roots().size(), 2u);
    EXPECT_TRUE(keep->IsPersistent());
    // The child was never marked itself; it survives with its persistent parent.
    EXPECT_EQ(keep->childCount(), 1u);
    EXPECT_EQ(nested->parent(), nullptr);
}

TEST(Objects, ComponentAddedAtRunTimeWakesAtOnceOnAnActiveObject) {
    World world;
    struct Waker : Component {
        bool awake = false, enabled = false;
        void Awake() override { awake = true; }
        void OnEnable() override { enabled = true; }
    };
    auto* w = world.CreateObject("o")->AddComponent<Waker>();
    EXPECT_TRUE(w->awake);
    EXPECT_TRUE(w->enabled);
    // Created inactive, so adding the component runs no hook until the first activation below.
    GameObject* off = world.CreateObject("off", nullptr, false);
    auto* later = off->AddComponent<Waker>();
    EXPECT_FALSE(later->awake);
    off->SetActive(true);
    EXPECT_TRUE(later->awake && later->enabled);
}

TEST(Random, SeededSequencesRepeatAndStayInRange) {
    Random::Seed(42);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i)
        first.push_back(Random::Range(0, 12));
    // The same seed must replay the same hundred draws.
    Random::Seed(42);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(Random::Range(0, 12), first[i]);
    for (int i = 0; i < 1000; ++i) {
        const float f = Random::Range(-2.0f, 3.0f);
        EXPECT_GE(f, -2.0f);
        EXPECT_LE(f, 3.0f);
        // For integers the upper bound is excluded, so 5..7 gives 5 or 6. An empty range returns
        // its lower bound, as the last check shows.
        const int n = Random::Range(5, 7);
        EXPECT_TRUE(n == 5 || n == 6);
    }
    EXPECT_EQ(Random::Range(3, 3), 3);
}

TEST(Display, PortraitCameraMapsScreenAndViewportCorners) {
    // The default view is 19.2 units high, so 1920 pixels make 100 pixels per unit, and the half
    // width follows from the screen's shape: 9.6 * 1080 / 1920 = 5.4.
    Screen::Set(1080, 1920, 96);
    World world;
    // Without a camera the default view is centred on the origin.
    ExpectNear(View::ViewportToWorld({0, 0}), {-5.4f, -9.6f, 0});
    ExpectNear(View::ViewportToWorld({1, 1}), {5.4f, 9.6f, 0});
    auto* cam = world.CreateObject("Main Camera")->AddComponent<Camera>();
    cam->transform().SetPosition({0, 1, -10});
    EXPECT_EQ(Camera::Main(), cam);
    // The middle pixel lands on the camera's own x and y, but on the plane z = 0 and not at the
    // camera's depth of -10.
    ExpectNear(cam->ScreenToWorldPoint({540, 960}), {0, 1, 0});
    // Seen from the camera the point is at (2.7, 4.8), which is 270 and 480 pixels from the
    // centre: 540 + 270 = 810 and 960 + 480 = 1440, three quarters of the height.
    const Vec2 s = cam->WorldToScreenPoint({2.7f, 5.8f, 0});
    EXPECT_NEAR(s.x, 810, 1e-2);
    EXPECT_NEAR(s.y, 1920 * 0.75, 1e-2);
}

TEST(Input, EdgesLastOneFrameAndQuickTapsAreNotLost) {
    // Input state is static and outlives a test, so it is cleared here and again at the end.
    Input::Reset();
    Input::PointerDown({10, 20});
    // An event is read after the BeginFrame that follows it; the same call ends the edges of the
    // frame before.
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    // With no new event the press edge is gone, while the held state stays until the pointer goes
    // up.
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    Input::PointerUp({11, 21});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    // Down and up between two frames: both edges show in the next frame.
    Input::PointerDown({1, 1});
    Input::PointerUp({1, 1});
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Input::Reset();
}
