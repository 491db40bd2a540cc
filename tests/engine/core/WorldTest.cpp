/*
 * Checks the frame loop of World: the order of component hooks, activation, fixed physics steps,
 * deferred destruction and lookup by tag. Probe components write the hooks they receive into a
 * Journal, and the tests compare whole journals, clearing them between phases, so that an
 * unexpected hook shows as well as a missing one. Time is fed in by hand, and since physics steps
 * are 0.02 s long, the frame lengths decide whether FixedUpdate appears.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/World.h"

using namespace Engine;

namespace {

// Records every lifecycle hook into a shared journal, so order can be checked.
struct Journal {
    std::vector<std::string> lines;
    // Joins the two as who.what, the form the expected lists use.
    void Add(const std::string& who, const std::string& what) { lines.push_back(who + "." + what); }
};
Journal gDiscard;  // hooks that run before a test points the probe at its journal
struct Unused {};

struct Probe : Component {
    // Must not be null, since the hooks write through it without a check.
    Journal* journal = &gDiscard;
    std::string id;
    void Awake() override { journal->Add(id, "Awake"); }
    void OnEnable() override { journal->Add(id, "OnEnable"); }
    void Start() override { journal->Add(id, "Start"); }
    void Update() override { journal->Add(id, "Update"); }
    void LateUpdate() override { journal->Add(id, "LateUpdate"); }
    void FixedUpdate() override { journal->Add(id, "FixedUpdate"); }
    void OnDisable() override { journal->Add(id, "OnDisable"); }
    void OnDestroy() override { journal->Add(id, "OnDestroy"); }
};

// On an unrealized object no hook has run yet, so Awake lands in j. On a live, active object
// AddComponent has already run Awake and OnEnable, and those went to gDiscard.
Probe* AddProbe(GameObject* o, Journal& j, const std::string& id) {
    // Built unrealized so that the journal is set before Awake.
    auto* p = o->AddComponent<Probe>();
    p->journal = &j;
    p->id = id;
    return p;
}

struct Idle : Component {};

constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST(World, LifecycleOrderWithinAFrame) {
    Journal j;  // outlives the world, whose tear-down still runs hooks
    World world;
    GameObject* o = world.CreateUnrealized("a", nullptr, true);
    AddProbe(o, j, "a");
    // Runs the Awake and OnEnable that were held back; Start still waits for the first frame.
    world.Realize(o);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    j.lines.clear();
    // Start comes ahead of the physics step, so FixedUpdate can rely on it having run.
    world.Frame(0.02f);  // exactly one physics step
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"a.Start", "a.FixedUpdate", "a.Update", "a.LateUpdate"}));
    j.lines.clear();
    world.Destroy(o);
    EXPECT_TRUE(j.lines.empty()) << "destroy is deferred to the end of the frame";
    // Too short for a physics step, so no FixedUpdate appears. The doomed object still gets its
    // Update and LateUpdate and is only then torn down, with OnDisable before OnDestroy.
    world.Frame(0.001f);
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}));
}

TEST(World, InactiveObjectsWakeOnFirstActivationAndChildrenFollowTheParent) {
    Journal j;  // outlives the world, whose tear-down still runs hooks
    World world;
    GameObject* parent = world.CreateUnrealized("p", nullptr, false);
    GameObject* child = world.CreateUnrealized("c", parent, true);
    AddProbe(parent, j, "p");
    AddProbe(child, j, "c");
    // Realizing the parent covers the child too, but an inactive parent holds back the hooks of
    // both. The child's own flag stays set all the same.
    world.Realize(parent);
    EXPECT_TRUE(j.lines.empty());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_FALSE(child->activeInHierarchy());

    // The parent finishes both of its hooks before the child gets its first.
    parent->SetActive(true);
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"p.Awake", "p.OnEnable", "c.Awake", "c.OnEnable"}));
    j.lines.clear();
    parent->SetActive(false);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
    j.lines.clear();
    world.Frame(kFrame);
    EXPECT_TRUE(j.lines.empty()) << "inactive objects are not ticked and not started";
    // The child is now switched off itself, so activating the parent reaches the parent alone. Its
    // Awake is not repeated, as that runs once in a component's life.
    child->SetActive(false);
    parent->SetActive(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"p.OnEnable"}));
}

TEST(World, DisabledComponentStopsTickingAndStartsOnlyWhenEnabled) {
    Journal j;  // outlives the world, whose tear-down still runs hooks
    World world;
    GameObject* o = world.CreateObject("o");
    Probe* p = AddProbe(o, j, "x");  // awoken at once: journal set after, so Awake is not seen
    p->SetEnabled(false);
    // Drops whatever was journalled so far, so that the next check covers the frame alone.
    j.lines.clear();
    // Ticks nothing on the probe, yet its 1/60 s still counts towards the next physics step.
    world.Frame(kFrame);
    EXPECT_TRUE(j.lines.empty());
    // OnEnable runs at once, but Start, held back while the component was disabled, comes with the
    // next frame.
    p->SetEnabled(true);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"x.OnEnable"}));
    j.lines.clear();
    world.Frame(kFrame);
    // Two 1/60 s frames make the first 0.02 s physics step.
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"x.Start", "x.FixedUpdate", "x.Update", "x.LateUpdate"}));
}

TEST(World, ComponentEnabledDuringUpdateIsFirstTickedNextFrame) {
    Journal j;  // outlives the world, whose tear-down still runs hooks
    World world;
    // Creates one object in the middle of the update phase. The new probe's Awake and OnEnable run
    // inside AddComponent, before its journal is set, and so go to gDiscard.
    struct Spawner : Component {
        // Has to be set before the first frame, as Update hands it on to the probe.
        Journal* journal;
        bool done = false;
        void Update() override {
            if (done) return;
            done = true;
            auto* o = world().CreateObject("late");
            auto* p = o->AddComponent<Probe>();
            p->journal = journal;
            p->id = "late";
        }
    };
    auto* s = world.CreateObject("s")->AddComponent<Spawner>();
    s->journal = &j;
    world.Frame(kFrame);
    // Empty means that the newcomer got neither Start nor LateUpdate in the frame that created it.
    EXPECT_TRUE(j.lines.empty());
    world.Frame(kFrame);
    EXPECT_EQ(j.lines, (std::vector<std::string>{"late.Start", "late.FixedUpdate", "late.Update",
                                                 "late.LateUpdate"}));
}

TEST(World, FixedStepsFollowScaledTimeWithAClamp) {
    World world;
    struct Counter : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* c = world.CreateObject("c")->AddComponent<Counter>();
    // 60 frames of 1/60 s make 1 s, and 1 / 0.02 = 50. A single frame is shorter than a step, so
    // the count comes out only if leftover time is carried from frame to frame.
    for (int i = 0; i < 60; ++i)
        world.Frame(kFrame);
    EXPECT_EQ(c->steps, 50);  // one second of 0.02 s steps
    world.time().timeScale = 0;
    for (int i = 0; i < 60; ++i)
        world.Frame(kFrame);
    EXPECT_EQ(c->steps, 50) << "paused: no steps";
    world.time().timeScale = 1;
    world.Frame(2.0f);  // a long stall turns into at most 0.1 s of steps
    // 0.1 / 0.02 = 5 more steps, where the full 2 s would have added 100.
    EXPECT_EQ(c->steps, 55);
}

TEST(World, HandlesReadNoneAfterDestructionAtEndOfFrame) {
    World world;
    GameObject* o = world.CreateObject("o");
    GameObject* child = world.CreateObject("child", o);
    auto* comp = child->AddComponent<Idle>();
    // Destroying the root takes the child and its component with it, so all three handles must
    // empty together.
    Handle<GameObject> ho(o), hc(child);
    Handle<Idle> hcomp(comp);
    world.Destroy(o);
    EXPECT_TRUE(ho) << "still there until the end of the frame";
    world.Frame(kFrame);
    EXPECT_FALSE(ho);
    EXPECT_FALSE(hc);
    EXPECT_TRUE(hcomp == nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
}

TEST(World, FindByTagSeesOnlyActiveObjects) {
    World world;
    GameObject* a = world.CreateObject("a");
    GameObject* b = world.CreateObject("b");
    a->SetTag("Enemy");
    b->SetTag("Enemy");
    std::vector<GameObject*> found;
    world.FindAllWithTag("Enemy", found);
    EXPECT_EQ(found.size(), 2u);
    a->SetActive(false);
    // FindAllWithTag adds to the list and leaves what it already holds, so the list is emptied
    // before the next search.
    found.clear();
    world.FindAllWithTag("Enemy", found);
    EXPECT_EQ(found, std::vector<GameObject*>{b});
    b->SetActive(false);
    EXPECT_FALSE(world.AnyActiveWithTag("Enemy"));
    // The tag stays on an inactive object; only the search skips it.
    EXPECT_TRUE(a->CompareTag("Enemy"));
}

TEST(World, SeveralTagsInOneWalkFindWhatEachTagAloneFinds) {
    World world;
    // Tag ids past 64 take the walk's slower test: one of them is asked for too.
    std::string far;
    // The assignment inside the condition leaves far holding the first name whose id is not below
    // 64, so the loop needs no body.
    for (int i = 0; World::TagId(far = "far" + std::to_string(i)) < 64; ++i) {
    }
    // The last tag is carried by no object and has to come back empty.
    const std::vector<std::string> tags{"Enemy", "Item", far, "Untagged-asked"};
    const char* layout[] = {"Enemy", "Item", "Other", "Enemy", nullptr, "Item", "Enemy"};
    std::vector<GameObject*> objects;
    for (const char* tag : layout) {
        GameObject* o = world.CreateObject("o");
        // A null entry leaves the object with the tag it was created with.
        if (tag) o->SetTag(tag);
        objects.push_back(o);
    }
    world.CreateObject("far")->SetTag(far);
    objects[3]->SetActive(false);
    world.CreateObject("child", objects[3])->SetTag("Item");  // inactive through its parent

    std::vector<int> ids;
    for (const auto& t : tags)
        ids.push_back(World::TagId(t));
    // List i collects the objects for ids[i], so both must have the same length.
    std::vector<std::vector<GameObject*>> together(tags.size());
    together[0].push_back(nullptr);  // added to, as FindAllWithTag does
    world.FindAllWithTags(ids, together);
    for (std::size_t i = 0; i < tags.size(); ++i) {
        std::vector<GameObject*> alone;
        if (i == 0) alone.push_back(nullptr);
        world.FindAllWithTag(tags[i], alone);
        // Comparing whole lists checks the order as well as the content.
        EXPECT_EQ(together[i], alone) << tags[i];
    }
    // Enemy sits at 0, 3 and 6, and 3 is inactive, which leaves 0 and 6 behind the entry that was
    // there before.
    EXPECT_EQ(together[0], (std::vector<GameObject*>{nullptr, objects[0], objects[6]}));
    EXPECT_EQ(together[2].size(), 1u);
    EXPECT_TRUE(together[3].empty());
}
