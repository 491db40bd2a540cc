/*
 * Checks that battle prefabs and the Level1 scene name art that resolves to a file, and that
 * things meant to look different do. The tests instantiate real templates, walk their drawing
 * components and compare the paths those name, so no picture is needed. The fixture adds player
 * spawning to the shared battle fixture. The effect test also follows objects through the pool:
 * spawn, burst, return, spawn again. The Level1 test stands apart and sets up components,
 * resources and world by itself, because it does not use the fixture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/content/ResourceFiles.h"
#include "engine/content/Scenes.h"
#include "engine/platform/Display.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/BattleTestSupport.h"
#include "game/battle/effects/DesTroyParticle.h"
#include "game/battle/effects/ManagerPool.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/enemies/EnemiesBase.h"
#include "game/battle/enemies/skills/Shield.h"
#include "game/battle/items/MoveItem.h"
#include "game/battle/level/BackgroundMovingController.h"
#include "game/battle/player/Player.h"
#include "game/battle/waves/Meteor.h"
#include "game/battle/weapons/BulletBase.h"
#include "game/battle/weapons/BulletBehavior.h"
#include "game/battle/weapons/GunBase.h"

using namespace App;
using Engine::GameObject;
using Engine::MeshRenderer;
using Engine::ParticleSystem;
using Engine::SpriteRenderer;

namespace {

// Art named by the drawing components under `root` (inactive parts too) that no file provides.
// Headless runs never load sprites, so a misspelt path would only show as a blank in the window.
std::vector<std::string> MissingArt(const GameObject& root) {
    // Paths are gathered from three kinds of component first and looked up afterwards, so one rule
    // decides what counts as missing. A component type that names art in another way needs its own
    // pass here, or its paths go unchecked.
    std::vector<std::string> named, missing;
    std::vector<SpriteRenderer*> sprites;
    std::vector<MeshRenderer*> meshes;
    std::vector<ParticleSystem*> systems;
    root.GetComponentsInChildren(sprites, true);
    root.GetComponentsInChildren(meshes, true);
    root.GetComponentsInChildren(systems, true);
    for (auto* s : sprites)
        named.push_back(s->sprite());
    for (auto* m : meshes)
        named.push_back(m->material().mainTexture);
    for (auto* p : systems)
        named.push_back(p->settings().sprite);
    for (const auto& path : named) {
        // An empty path counts as missing, so a renderer with no sprite set is reported too. Paths
        // are looked up with either extension, and one match is enough. The message carries the
        // path of `root`, not of the child that named the art.
        if (path.empty() || Engine::ResourceFiles::Find(path, {".svg", ".png"}).empty())
            missing.push_back(Engine::ObjectPath(root) + ": \"" + path + "\"");
    }
    return missing;
}

// Adds one non-fatal failure per missing path, so a single run lists them all and the calling test
// carries on. An enclosing SCOPED_TRACE still labels the failures.
void ExpectArtPresent(const GameObject& root) {
    for (const auto& m : MissingArt(root))
        ADD_FAILURE() << "no art for " << m;
}

// When the last particle of a one-shot system is gone, from its start.
float EndOfLastParticle(const Engine::ParticleSettings& s) {
    // A continuous rate can emit until the duration ends, while a burst-only system stops at its
    // latest burst. With no rate, bursts at 0 and 0.2, no delay and lifetimes up to 0.5, the
    // result is 0.2 + 0.5 = 0.7.
    float lastEmission = s.rateOverTime > 0 ? s.duration : 0;
    for (const auto& b : s.bursts)
        lastEmission = std::max(lastEmission, b.time);
    // Lifetime is a range, so its maximum gives the latest possible end whatever is drawn at
    // random.
    return s.startDelay + lastEmission + s.startLifetime.max;
}

// Passes a null object through as null, so a caller needs only one check for both a missing object
// and a missing renderer.
const SpriteRenderer* SpriteOf(GameObject* o) {
    return o ? o->GetComponent<SpriteRenderer>() : nullptr;
}

struct ArtFixture : GameTest::BattleFixture {
    // Runs one frame before handing the player back, so tests start from a player that has already
    // been updated. Returns null when the prefab cannot be instantiated or has no Player on its
    // root, so callers assert on the result first.
    Player* SpawnPlayer() {
        GameObject* root = Engine::Instantiate("Prefabs/GamePlayAutoImport/Player");
        if (!root) return nullptr;
        Frame();
        return root->GetComponent<Player>();
    }
};

}  // namespace

// Flies each ship in turn and collects the sprites of bodies and bullets in sets. A set drops
// duplicates, so its size tells whether the looks differ.
TEST_F(ArtFixture, EachShipShowsItsOwnBodyAndItsGunFiresDrawnBullets) {
    Player* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    ExpectArtPresent(player->gameObject());
    // Fatal, because the count of distinct bodies at the end is compared with the same number.
    ASSERT_EQ(player->_ships.size(), 3u);
    std::set<std::string> bodies, shots;
    for (const ShipObject& ship : player->_ships) {
        SCOPED_TRACE(ShipTypeName(ship._shipType));
        player->ChangeShip(ship._shipType);
        Frame();
        // Counts visible bodies over all ships, not just the flown one, so a body left on after a
        // change shows up as 2. activeInHierarchy also takes switched-off parents into account.
        int shown = 0;
        for (const ShipObject& other : player->_ships) {
            const SpriteRenderer* s = SpriteOf(other._shipObject.Get());
            ASSERT_NE(s, nullptr) << ShipTypeName(other._shipType) << " body has no sprite";
            shown += s->gameObject().activeInHierarchy() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1) << "exactly the flown ship's body shows";
        // Together with the count of one, this proves that the visible body is the flown ship's
        // and not another's.
        const SpriteRenderer* body = SpriteOf(ship._shipObject.Get());
        ASSERT_NE(body, nullptr);
        EXPECT_TRUE(body->gameObject().activeInHierarchy());
        bodies.insert(body->sprite());

        const auto* gun = ship._shipObject.Get()->GetComponentInChildren<GunBase>();
        ASSERT_NE(gun, nullptr);
        // The bullet is made straight from the gun's own prefab reference, so the check does not
        // depend on firing rate or timing.
        GameObject* bullet = gun->_bulletPrefab.Instantiate();
        ASSERT_NE(bullet, nullptr);
        EXPECT_NE(bullet->GetComponent<SpriteRenderer>(), nullptr) << gun->_bulletPrefab.path();
        ExpectArtPresent(*bullet);
        shots.insert(bullet->GetComponent<SpriteRenderer>()->sprite());
    }
    EXPECT_EQ(bodies.size(), 3u) << "the three ships look different";

    // Enemy shots are compared with the sprites gathered from all three ships, since a player has
    // to tell them apart whichever ship is flown.
    for (const char* path : {"Prefabs/EnemyWeapons/BulletNormal",
                             "Prefabs/EnemyWeapons/BulletFollow", "Prefabs/EnemyWeapons/Laser"}) {
        GameObject* o = Engine::Instantiate(path);
        ASSERT_NE(o, nullptr) << path;
        // The search covers inactive children as well, so a weapon whose sprite sits on a part
        // that starts switched off is still found.
        const SpriteRenderer* drawn = o->GetComponentInChildren<SpriteRenderer>(true);
        ASSERT_NE(drawn, nullptr) << path;
        EXPECT_FALSE(shots.count(drawn->sprite())) << path << " looks like the ship's own shots";
        ExpectArtPresent(*o);
    }
}

// Every enemy, item and meteor template draws art that exists, and no two enemies look alike.
TEST_F(ArtFixture, EnemiesItemsAndMeteorsDrawTheirOwnArt) {
    std::set<std::string> enemyLooks;
    int enemies = 0;
    // Ten templates are spawned, but only those tagged Enemy are counted and compared below, which
    // is why nine are expected. Adding an enemy here means raising both counts.
    for (const char* name : {"Bee", "Crab", "Wasp", "Drone", "Beamer", "BigBoy", "Hive", "Mite",
                             "Seeker", "BigBoy/shield"}) {
        const std::string path = std::string("Prefabs/Enemies/") + name;
        GameObject* o = Engine::Instantiate(path, nullptr, {-50, 50, 0});
        ASSERT_NE(o, nullptr) << path;
        const SpriteRenderer* body = o->GetComponent<SpriteRenderer>();
        ASSERT_NE(body, nullptr) << path;
        ExpectArtPresent(*o);
        // The tag decides what takes part in the comparison of looks. An untagged part still has
        // its art checked above.
        if (o->CompareTag("Enemy")) {
            ++enemies;
            enemyLooks.insert(body->sprite());
        }
    }
    EXPECT_EQ(enemies, 9);
    EXPECT_EQ(enemyLooks.size(), 9u) << "each enemy has its own art";
    std::set<std::string> itemLooks;
    for (const char* name :
         {"Coin", "Gem", "BulletUp", "Super", "ShipTinker", "ShipThunder", "ShipHammer"}) {
        const std::string path = std::string("Prefabs/Items/") + name;
        GameObject* o = Engine::Instantiate(path, nullptr, {50, -50, 0});
        ASSERT_NE(o, nullptr) << path;
        ExpectArtPresent(*o);
        const SpriteRenderer* icon = o->GetComponentInChildren<SpriteRenderer>();
        // Where an item has a child called Icon, that child's sprite is the one compared;
        // otherwise the first renderer found stands for the item. Comparing the wrong layer could
        // make two different items look equal.
        const GameObject* inner = o->FindChild("Icon");
        itemLooks.insert(inner ? inner->GetComponent<SpriteRenderer>()->sprite() : icon->sprite());
    }
    EXPECT_EQ(itemLooks.size(), 7u) << "each item shows what it gives";
    // Meteors are only checked for existing art. They are not compared, so both sizes may share a
    // sprite.
    for (const char* path : {"Prefabs/Meteors/MeteorBig", "Prefabs/Meteors/MeteorSmall"}) {
        GameObject* o = Engine::Instantiate(path, nullptr, {50, 50, 0});
        ASSERT_NE(o, nullptr) << path;
        ExpectArtPresent(*o);
    }
}

// Checks the player's attached visuals through the state that switches them: the shield by its
// active flag, the trail and the super effect by live particle counts.
TEST_F(ArtFixture, TheShieldTrailAndSuperEffectDrawWhileTheyAreOn) {
    Player* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    GameObject* shield = player->_shield.Get();
    ASSERT_NE(shield, nullptr);
    // The renderer is fetched while the shield is still off and kept, so the later check looks at
    // the same object after ActiveShield.
    const SpriteRenderer* ring = shield->GetComponent<SpriteRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_FALSE(shield->activeInHierarchy()) << "the shield is off until it is taken";
    player->ActiveShield();
    EXPECT_TRUE(ring->gameObject().activeInHierarchy());

    // Fatal, because the next line reads index 0 without a check of its own.
    ASSERT_EQ(player->_effects.size(), 1u);
    const auto* trail = player->_effects[0].Get()->GetComponent<ParticleSystem>();
    ASSERT_NE(trail, nullptr);
    EXPECT_TRUE(trail->settings().looping) << "the trail burns for the whole flight";

    GameObject* super = player->_superEffect.Get();
    ASSERT_NE(super, nullptr);
    const auto* sparks = super->GetComponent<ParticleSystem>();
    ASSERT_NE(sparks, nullptr);
    // Establishes that the sparks are off beforehand, so the particles counted later must come
    // from TakePowerBullet.
    EXPECT_FALSE(super->activeInHierarchy());
    player->TakePowerBullet();
    // A few frames give both systems time to emit, since particles appear as the world advances
    // and not at the call itself.
    Frame(6);
    EXPECT_GT(trail->particleCount(), 0);
    EXPECT_GT(sparks->particleCount(), 0) << "super fire shows its sparks";
}

// Every effect the battle spawns, reached through the field that names it, bursts once and goes
// back to the pool after its duration, late enough that no particle of it is cut off, and plays
// again when the pool hands it out anew.
TEST_F(ArtFixture, EveryBattleEffectBurstsOnceAndGoesBackToThePoolAfterItsDuration) {
    Player* player = SpawnPlayer();
    ASSERT_NE(player, nullptr);
    // Far apart, so none of them touches another while the effects run.
    GameObject* enemy = Engine::Instantiate("Prefabs/Enemies/Bee", nullptr, {-50, 50, 0});
    // These instances are spawned only so that their template fields can be read below. A field
    // that is unset on the real prefab then fails, which a list of hard-coded paths would miss.
    GameObject* shot = Engine::Instantiate("Prefabs/Bullets/BulletHammer", nullptr, {50, 50, 0});
    GameObject* enemyShot =
        Engine::Instantiate("Prefabs/EnemyWeapons/BulletNormal", nullptr, {50, -50, 0});
    GameObject* coin = Engine::Instantiate("Prefabs/Items/Coin", nullptr, {-50, -50, 0});
    GameObject* super = Engine::Instantiate("Prefabs/Items/Super", nullptr, {-80, -50, 0});
    GameObject* shield = Engine::Instantiate("Prefabs/Enemies/BigBoy/shield", nullptr, {80, 80, 0});
    ASSERT_TRUE(enemy && shot && enemyShot && coin && super && shield);
    // Pairs a template reference with the label shown in failures. The label also has a job: the
    // loop searches it for "Kill", so renaming an entry can change what is counted.
    struct Use {
        const char* field;
        Engine::TemplateRef ref;
    };
    const std::vector<Use> uses = {
        {"ManagerData._effectBombExploded", data->_effectBombExploded},
        {"Player._dieEffect", player->_dieEffect},
        {"Player._EF_TinkerKillEnemy", player->_ef_TinkerKillEnemy},
        {"Player._EF_HammerKillEnemy", player->_ef_HammerKillEnemy},
        {"Player._EF_ThunderKillEnemy", player->_ef_ThunderKillEnemy},
        {"Bee._ef_destroy", enemy->GetComponent<EnemiesBase>()->_ef_destroy},
        {"Meteor._dieEffect", Engine::TemplateRef(Meteor::kDieEffect)},
        {"Coin.EF_TakeItem", coin->GetComponent<MoveItem>()->EF_TakeItem},
        {"Super._effectPower", super->GetComponent<MoveItem>()->_effectPower},
        {"shield._EF_PlayerDie", shield->GetComponent<Shield>()->_ef_PlayerDie},
        {"BulletHammer._destroyEffect", shot->GetComponent<BulletBehavior>()->_destroyEffect},
        {"BulletNormal._EF_PlayerDie", enemyShot->GetComponent<BulletBase>()->_ef_PlayerDie},
    };
    // Paths of the kill effects, gathered to prove that the three ships do not share one.
    std::set<std::string> kills;
    for (const Use& use : uses) {
        SCOPED_TRACE(std::string(use.field) + " = " + use.ref.path());
        // Kept for later, since the pool is asked for its instance count by this template.
        const Engine::Template* prefab = use.ref.Get();
        ASSERT_NE(prefab, nullptr) << "not set or not loadable";
        // Case-sensitive match on the label, which picks out the three ship entries.
        if (std::string(use.field).find("Kill") != std::string::npos) kills.insert(use.ref.path());

        GameObject* fx = ObjectPoolExtention::Spawn(use.ref, nullptr, {1, 2});
        ASSERT_NE(fx, nullptr);
        ExpectArtPresent(*fx);
        const auto* root = fx->GetComponent<ParticleSystem>();
        ASSERT_NE(root, nullptr);
        EXPECT_NE(fx->GetComponent<DesTroyParticle>(), nullptr);
        const float duration = root->duration();
        EXPECT_GT(duration, 0.1f);
        // The upper bound also keeps the waiting loop below short, as it runs for the whole
        // duration.
        EXPECT_LT(duration, 3.0f) << "a short burst";
        std::vector<ParticleSystem*> systems;
        fx->GetComponentsInChildren(systems);
        for (const ParticleSystem* p : systems) {
            EXPECT_FALSE(p->settings().looping) << Engine::ObjectPath(p->gameObject());
            // Child systems are measured against the root's duration, because the whole object
            // goes back at that moment. A child lasting 0.9 under a root of 0.8 would vanish
            // mid-flight. The small margin absorbs float rounding in the sum.
            EXPECT_LE(EndOfLastParticle(p->settings()), duration + 1e-4f)
                << Engine::ObjectPath(p->gameObject()) << " outlives the effect's recycling";
        }

        // Taken after the spawn and before any frame runs, so the deadline below counts from the
        // effect's appearance.
        const double start = world->time().time;
        Frame(2);
        EXPECT_GT(root->particleCount(), 0) << "bursts as it appears";
        // Stops between two and three frames short of the end, so the effect must still be active.
        // The six frames that follow carry the clock about three frames past the end, which leaves
        // slack for rounding on both sides.
        while (world->time().time < start + duration - 3 * GameTest::kFrame)
            Frame();
        EXPECT_TRUE(fx->activeSelf()) << "still showing just before its duration is over";
        Frame(6);
        EXPECT_FALSE(fx->activeSelf()) << "given back to the pool";

        GameObject* again = ObjectPoolExtention::Spawn(use.ref, nullptr, {0, 0});
        EXPECT_EQ(again, fx) << "the recycled instance is reused";
        // Still one instance after two spawns shows that the pool reused the object and did not
        // create a second.
        EXPECT_EQ(ManagerPool::Instance()->InstanceCount(prefab), 1u);
        Frame(2);
        EXPECT_GT(root->particleCount(), 0) << "and bursts again";
        // Handed back so that a later entry naming the same template finds it free. Left out, the
        // pool would have to make a second instance and the count of one would fail.
        ObjectPoolExtention::Recycle(again);
    }
    EXPECT_EQ(kills.size(), 3u) << "each ship has its own kill effect";
}

// Loads the real scene, checks its camera and art, then measures how far each backdrop layer
// scrolls in the same time.
TEST(Level1Art, HasACameraAndABackdropWhoseNearLayerScrollsFaster) {
    Engine::RegisterEngineComponents();
    RegisterGameComponents();
    GameTest::UseSourceResources();
    Engine::PrefStore::SetCurrent(nullptr);
    Engine::World world;
    // Marked to survive before the scene is loaded, since loading would otherwise take the
    // managers away with the old content.
    world.DontDestroyOnLoad(Engine::Instantiate("Prefabs/Managers"));
    ASSERT_TRUE(Engine::Scenes::LoadScene("Level1"));
    // One frame runs before anything is looked up, so the loaded objects have had an update.
    world.Frame(GameTest::kFrame);
    EXPECT_NE(Engine::Camera::Main(), nullptr);
    for (GameObject* root : world.Roots())
        ExpectArtPresent(*root);

    GameObject* backdrop = world.Find("Backdrop");
    ASSERT_NE(backdrop, nullptr);
    const auto* moving = backdrop->GetComponent<BackgroundMovingController>();
    ASSERT_NE(moving, nullptr);
    // With fewer than two layers the final comparison loop would have nothing to compare and would
    // pass without proof.
    ASSERT_GE(moving->backgroundLayers.size(), 2u);
    std::vector<const MeshRenderer*> layers;
    std::vector<float> before;
    for (const BackgroundLayer& layer : moving->backgroundLayers) {
        GameObject* o = layer.layerObject.Get();
        ASSERT_NE(o, nullptr) << layer.name;
        const MeshRenderer* mesh = o->GetComponent<MeshRenderer>();
        ASSERT_NE(mesh, nullptr) << layer.name;
        EXPECT_EQ(mesh->sortingLayerName(), "Background") << layer.name;
        layers.push_back(mesh);
        // Offsets are recorded because the frame above may already have scrolled the layers; only
        // the difference counts.
        before.push_back(mesh->material().mainTextureOffset.y);
    }
    // Five seconds of frames, enough for a clear difference between layers. The offsets are
    // subtracted as they are, so the comparison relies on them growing without wrapping round.
    GameTest::RunFrames(world, 5 * 60);
    std::vector<float> moved;
    for (std::size_t i = 0; i < layers.size(); ++i) {
        moved.push_back(layers[i]->material().mainTextureOffset.y - before[i]);
        EXPECT_GT(moved.back(), 0) << moving->backgroundLayers[i].name << " scrolls";
    }
    // Layers are listed far to near; a nearer layer passes faster.
    for (std::size_t i = 1; i < moved.size(); ++i)
        EXPECT_GT(moved[i], moved[i - 1]) << moving->backgroundLayers[i].name;
}
