/*
 * Runs the object pool against two small templates written to a temporary folder and pins down
 * which instance a spawn hands out. Spawn and Recycle reach the ManagerPool that the fixture puts
 * in its world, and PoolProbe, named in both templates, records what an object saw when it was
 * switched on. The pool keeps a list per template in creation order, and an inactive instance in
 * that list counts as free. Destruction is finished by a world frame, so tests that destroy
 * something run a frame before they look at the pool again.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Resources.h"
#include "engine/content/Template.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "game/GameTestSupport.h"
#include "game/battle/effects/DesTroyParticle.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/effects/ObjectPoolExtention.h"

using namespace App;
using Engine::GameObject;
using Engine::Handle;

namespace {

// Counts the enabled steps that reset a pooled object when it is handed out.
struct PoolProbe : Engine::Component {
    int enables = 0;
    // World position read inside OnEnable, so it shows whether the pool placed the object before
    // switching it on; a placement made afterwards would leave the old position here.
    Engine::Vec3 positionWhenEnabled;
    void OnEnable() override {
        ++enables;
        positionWhenEnabled = transform().position();
    }
};

struct PoolFixture : ::testing::Test {
    TempFolder root{"velmora-pool"};
    std::unique_ptr<Engine::World> world;
    ManagerPool* pool = nullptr;
    // Built before SetUp has written the files, so the reference can hold no more than the path
    // until a test uses it.
    Engine::TemplateRef shot{"Prefabs/Shot"};
    Engine::TemplateRef spark{"Prefabs/Spark"};

    void SetUp() override {
        // The type name has to be registered before a template that lists it is instantiated, and
        // the root has to point at the temporary folder before the first load.
        Engine::ComponentRegistry::Register<PoolProbe>("PoolProbe");
        Write("Prefabs/Shot.json", R"({"name": "Shot", "components": [{"type": "PoolProbe"}]})");
        Write("Prefabs/Spark.json", R"({"name": "Spark", "components": [{"type": "PoolProbe"}]})");
        Engine::Resources::SetRoot(root.string());
        world = std::make_unique<Engine::World>();
        pool = world->CreateObject("pool")->AddComponent<ManagerPool>();
    }
    void TearDown() override {
        // The world goes first, while the resource root its objects were loaded from is still set;
        // then the shared root is put back for later tests.
        world.reset();
        GameTest::UseSourceResources();
    }
    void Write(const std::string& path, const std::string& text) { root.Write(path, text); }
    // Walks root objects, inactive ones included, so an instance spawned under a parent is not
    // counted.
    std::size_t CountNamed(const std::string& name) const {
        std::size_t n = 0;
        for (auto* r : world->Roots())
            n += r->name() == name ? 1 : 0;
        return n;
    }
};

}  // namespace

TEST_F(PoolFixture, ReusesTheFirstRecycledInstanceInTheOrderTheyWereMade) {
    GameObject* a = ObjectPoolExtention::Spawn(shot, nullptr, {1, 2});
    GameObject* b = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    GameObject* c = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(a != b && b != c && a != c) << "nothing returned: three instances";
    EXPECT_EQ(pool->InstanceCount(shot.Get()), 3u);
    EXPECT_EQ(a->GetComponent<PoolProbe>()->positionWhenEnabled, (Engine::Vec3{1, 2, 0}))
        << "a new instance is already in place when it wakes";

    // c goes back before b, so handing out the longest-returned object would give c; the search in
    // creation order gives b.
    ObjectPoolExtention::Recycle(c);
    ObjectPoolExtention::Recycle(b);
    EXPECT_FALSE(b->activeSelf());
    GameObject* parent = world->CreateObject("parent");
    // The offset parent separates world from local placement: a local (3, 4) would end up at (13,
    // 4) in the world.
    parent->transform().SetPosition({10, 0, 0});
    GameObject* again = ObjectPoolExtention::Spawn(shot, parent, {3, 4}, 90);
    EXPECT_EQ(again, b) << "the first free one in list order";
    EXPECT_TRUE(b->activeSelf());
    EXPECT_EQ(b->parent(), parent);
    EXPECT_EQ(b->transform().position(), (Engine::Vec3{3, 4, 0})) << "placed in world space";
    EXPECT_FLOAT_EQ(b->transform().rotation(), 90);
    auto* probe = b->GetComponent<PoolProbe>();
    EXPECT_EQ(probe->enables, 2) << "reactivation runs its enabled steps";
    EXPECT_EQ(probe->positionWhenEnabled, (Engine::Vec3{3, 4, 0}));
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), c);
    EXPECT_EQ(pool->InstanceCount(shot.Get()), 3u);
    EXPECT_EQ(ObjectPoolExtention::Spawn(spark, nullptr, {0, 0})->name(), "Spark")
        << "a template seen for the first time gets its own list";
}

TEST_F(PoolFixture, AnInstanceSwitchedOffByAnyoneIsFreeAndOneSwitchedBackOnIsNot) {
    GameObject* a = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    GameObject* b = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    GameObject* c = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    c->SetActive(false);  // not through the pool
    b->SetActive(false);
    b->SetActive(true);  // taken back into use by something else
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), c);
    GameObject* d = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    EXPECT_TRUE(d != a && d != b && d != c) << "b is in use: a fourth instance";
    // a is switched off before b, so picking the most recently freed would give b. a wins because
    // it was made first, and c and d are still in use.
    a->SetActive(false);
    b->SetActive(false);
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), a) << "list order, not recency";
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), b);
}

TEST_F(PoolFixture, InstancesThatGoWithTheirParentLeaveTheOthersInOrder) {
    GameObject* first = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    GameObject* parent = world->CreateObject("enemy");
    // Puts 40 entries between first and last in the list, so their removal has to close a wide
    // gap: 42 entries become 2, with first still ahead of last.
    for (int i = 0; i < 40; ++i)
        ObjectPoolExtention::Spawn(shot, parent, {0, 0});
    GameObject* last = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    world->Destroy(parent);  // takes its 40 effects with it
    world->Frame(GameTest::kFrame);
    EXPECT_EQ(pool->InstanceCount(shot.Get()), 2u);
    ObjectPoolExtention::Recycle(last);
    ObjectPoolExtention::Recycle(first);
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), first);
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), last);
    EXPECT_EQ(pool->InstanceCount(shot.Get()), 2u);
}

TEST_F(PoolFixture, PreloadedCopiesWarmUpButAreNeverHandedOut) {
    // A count of 0 is a valid entry that makes nothing.
    pool->_listObject = {{shot, 2}, {spark, 0}};
    pool->Preload();
    EXPECT_EQ(CountNamed("Shot"), 2u);
    EXPECT_EQ(CountNamed("Spark"), 0u);
    for (auto* r : world->Roots()) {
        if (r->name() != "Shot") continue;
        EXPECT_FALSE(r->activeSelf());
        EXPECT_EQ(r->transform().position(), ManagerPool::kPreloadPosition);
    }
    // The copies exist in the world but not in the pool's list, which is why the spawn below makes
    // a third object.
    EXPECT_EQ(pool->InstanceCount(shot.Get()), 0u);
    ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    EXPECT_EQ(CountNamed("Shot"), 3u) << "a fresh instance, not a preloaded copy";
}

TEST_F(PoolFixture, ClearingForgetsInstancesAndDestroyedOnesAreNotHandedOut) {
    GameObject* a = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    GameObject* b = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    ObjectPoolExtention::Recycle(a);
    ObjectPoolExtention::Recycle(b);
    // a is free and first in the list when it is destroyed, so the pool has to pass over it and
    // give b.
    world->Destroy(a);
    world->Frame(GameTest::kFrame);
    EXPECT_EQ(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), b);

    pool->ClearAllPool();
    // b is alive and handed back, so it would be the natural choice if the cleared list still held
    // it.
    ObjectPoolExtention::Recycle(b);
    EXPECT_NE(ObjectPoolExtention::Spawn(shot, nullptr, {0, 0}), b);
}

TEST_F(PoolFixture, WithoutAPoolOrATemplateSpawnAnswersAnEmptyObject) {
    Engine::LogCapture log;
    GameObject* missing =
        ObjectPoolExtention::Spawn(Engine::TemplateRef("Prefabs/Gone"), nullptr, {5, 6});
    // A failed load still answers with an object, bare but placed where it was asked for, so the
    // result can be used without a null check.
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->componentCount(), 0u);
    EXPECT_EQ(missing->transform().position(), (Engine::Vec3{5, 6, 0}));
    EXPECT_TRUE(log.Contains("Prefabs/Gone")) << "the loader names what it could not load";
    ASSERT_NE(ObjectPoolExtention::Spawn(Engine::TemplateRef(), nullptr, {0, 0}), nullptr);

    GameObject* shotObject = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    world->Destroy(&pool->gameObject());
    world->Frame(GameTest::kFrame);
    ObjectPoolExtention::Recycle(shotObject);
    EXPECT_TRUE(shotObject->activeSelf()) << "without a pool, recycling does nothing";
    GameObject* placeholder = ObjectPoolExtention::Spawn(shot, nullptr, {0, 0});
    ASSERT_NE(placeholder, nullptr);
    // The template itself is valid here; the missing probe shows that nothing was instantiated
    // from it.
    EXPECT_EQ(placeholder->GetComponent<PoolProbe>(), nullptr);
}

TEST_F(PoolFixture, ParticleEffectsRecycleThemselvesAfterTheirDuration) {
    // Made inactive and unrealized so that the duration is set before the components wake.
    GameObject* effect = world->CreateUnrealized("boom", nullptr, false);
    effect->AddComponent<Engine::ParticleSystem>()->settings().duration = 1;
    effect->AddComponent<DesTroyParticle>();
    world->Realize(effect);
    effect->SetActive(true);
    // At 60 frames a second this is 0.95 s, just short of the duration; the 5 frames that follow
    // carry it to about 1.03 s.
    GameTest::RunFrames(*world, 57);
    EXPECT_TRUE(effect->activeSelf());
    GameTest::RunFrames(*world, 5);
    EXPECT_FALSE(effect->activeSelf()) << "given back after its 1 s";

    effect->SetActive(true);  // reused
    GameTest::RunFrames(*world, 30);
    ObjectPoolExtention::Recycle(effect);  // given back early by something else
    GameTest::RunFrames(*world, 12);
    effect->SetActive(true);  // and reused again at 0.7 s
    // The earlier use's timer would run out 18 frames into this one (30 + 12 + 18 = 60). After 40
    // frames the effect must still be on, and 25 more make 65, past its own second.
    GameTest::RunFrames(*world, 40);
    EXPECT_TRUE(effect->activeSelf()) << "the earlier use's recycling does not cut this one short";
    GameTest::RunFrames(*world, 25);
    EXPECT_FALSE(effect->activeSelf());
}
