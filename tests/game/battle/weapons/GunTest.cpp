/*
 * Compares the bullets that three guns fire with tables of offsets, and checks the level cap,
 * super fire and the rhythm of firing. A gun is built while the game is paused, so volleys come
 * only from direct calls to Shoot until a test switches to Playing. Each volley is then collected
 * from the world, put back in the pool and compared bullet by bullet, in firing order, with the
 * expanded table row.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "game/BattleTestSupport.h"
#include "game/battle/weapons/BulletBehavior.h"
#include "game/battle/weapons/GunHammer.h"
#include "game/battle/weapons/GunThunder.h"
#include "game/battle/weapons/GunTinker.h"

using namespace App;
using Engine::Vec3;

namespace {

struct Shot {
    float x, y, dx;
};

// The volley tables as written for the guns: rows "x, y" (Hammer) or "x, y, dx", a leading
// "+-" standing for the mirrored pair (+x, +dx) then (-x, -dx).
std::vector<Shot> Expand(const std::string& rows) {
    std::vector<Shot> out;
    std::stringstream all(rows);
    std::string row;
    // Each piece between semicolons is one bullet or one mirrored pair. For example "+-0.1, 0.54,
    // 0.9" becomes the numbers 0.1, 0.54 and 0.9 and then two shots, {0.1, 0.54, 0.9} and {-0.1,
    // 0.54, -0.9}.
    while (std::getline(all, row, ';')) {
        const bool mirrored = row.find("+-") != std::string::npos;
        std::string numbers;
        for (char c : row)
            numbers += (c == '+' || c == ',') ? ' ' : c;
        // The first minus in the row belongs to the mark and would make x negative, which would
        // swap the order of the pair.
        if (mirrored) numbers.erase(numbers.find('-'), 1);  // the sign of the "+-" mark
        std::stringstream in(numbers);
        Shot s{0, 0, 0};
        in >> s.x >> s.y;
        // A Hammer row has only two numbers, so this read fails and the shot goes straight up.
        if (!(in >> s.dx)) s.dx = 0;
        out.push_back(s);
        if (mirrored) out.push_back({-s.x, s.y, -s.dx});
    }
    return out;
}

// Row i is for level i + 1 and expands to i + 1 bullets. The order within a row matters, because
// volleys are compared by index: outer pairs first, the centre bullet last.
const char* kHammer[10] = {
    "0, 0.6",
    "+-0.2, 0.6",
    "+-0.3, 0.5; 0, 0.6",
    "+-0.4, 0.5; +-0.15, 0.6",
    "+-0.4, 0.45; +-0.2, 0.52; 0, 0.6",
    "+-0.5, 0.45; +-0.3, 0.52; +-0.1, 0.6",
    "+-0.5, 0.42; +-0.33, 0.48; +-0.16, 0.54; 0, 0.6",
    "+-0.5, 0.42; +-0.36, 0.48; +-0.24, 0.54; +-0.08, 0.6",
    "+-0.48, 0.36; +-0.36, 0.42; +-0.24, 0.48; +-0.12, 0.54; 0, 0.6",
    "+-0.6, 0.36; +-0.48, 0.42; +-0.36, 0.48; +-0.24, 0.54; +-0.08, 0.6",
};
// The third number is how far the bullet drifts sideways over its 30 units of climb, growing
// towards the outer pairs.
const char* kThunder[10] = {
    "0, 0.6, 0",
    "+-0.08, 0.6, 0.6",
    "+-0.1, 0.54, 0.9; 0, 0.6, 0",
    "+-0.24, 0.54, 1.8; +-0.08, 0.6, 0.6",
    "+-0.2, 0.48, 2.1; +-0.1, 0.54, 0.9; 0, 0.6, 0",
    "+-0.36, 0.48, 3; +-0.24, 0.54, 1.8; +-0.08, 0.6, 0.6",
    "+-0.3, 0.42, 3.3; +-0.2, 0.48, 2.1; +-0.1, 0.54, 0.9; 0, 0.6, 0",
    "+-0.48, 0.42, 4.2; +-0.36, 0.48, 3; +-0.24, 0.54, 1.8; +-0.08, 0.6, 0.6",
    "+-0.4, 0.36, 4.5; +-0.3, 0.42, 3.3; +-0.2, 0.48, 2.1; +-0.1, 0.54, 0.9; 0, 0.6, 0",
    "+-0.6, 0.36, 5.4; +-0.48, 0.42, 4.2; +-0.36, 0.48, 3; +-0.24, 0.54, 1.8; +-0.08, 0.6, 0.6",
};
// Start points are the same as Thunder's at every level; only the sideways drift is larger.
const char* kTinker[10] = {
    "0, 0.6, 0",
    "+-0.08, 0.6, 1",
    "+-0.1, 0.54, 2; 0, 0.6, 0",
    "+-0.24, 0.54, 3; +-0.08, 0.6, 1",
    "+-0.2, 0.48, 4; +-0.1, 0.54, 2; 0, 0.6, 0",
    "+-0.36, 0.48, 5; +-0.24, 0.54, 3; +-0.08, 0.6, 1",
    "+-0.3, 0.42, 6; +-0.2, 0.48, 4; +-0.1, 0.54, 2; 0, 0.6, 0",
    "+-0.48, 0.42, 7; +-0.36, 0.48, 5; +-0.24, 0.54, 3; +-0.08, 0.6, 1",
    "+-0.4, 0.36, 8; +-0.3, 0.42, 6; +-0.2, 0.48, 4; +-0.1, 0.54, 2; 0, 0.6, 0",
    "+-0.6, 0.36, 9; +-0.48, 0.42, 7; +-0.36, 0.48, 5; +-0.24, 0.54, 3; +-0.08, 0.6, 1",
};

// Away from the origin on both axes, so a gun that left out the ship's position would miss every
// expected start point.
constexpr Vec3 kBody{1, -2, 0};

struct GunFixture : GameTest::BattleFixture {
    Engine::GameObject* body = nullptr;

    // A ship body at kBody carrying the gun (its first child the muzzle), started outside
    // Playing so that nothing fires on its own.
    template <class G>
    G* MakeGun(const char* bullet = "Prefabs/Bullets/BulletHammer") {
        data->_gameState = GameState::Paused;
        // The whole tree is built before it is realized, so the gun finds its muzzle and bullet
        // prefab in place when it starts.
        body = world->CreateUnrealized("Body", nullptr, true);
        body->transform().SetPosition(kBody);
        Engine::GameObject* gunObject = world->CreateUnrealized("Gun", body, true);
        world->CreateUnrealized("Muzzle", gunObject, false);
        G* gun = gunObject->AddComponent<G>();
        gun->_bulletPrefab = Engine::TemplateRef(bullet);
        world->Realize(body);
        // The gun takes its damage and bullet cap from the ship as it starts, so a test that wants
        // another cap must set it after MakeGun returns.
        Frame();
        return gun;
    }
    // The bullets in flight, in the order they were made; then they go back to the pool.
    std::vector<BulletBehavior*> TakeVolley() {
        std::vector<BulletBehavior*> out;
        // Only active root objects count, so bullets already back in the pool are left out. They
        // are switched off in a second loop, after the walk over the roots is done.
        for (Engine::GameObject* root : world->Roots()) {
            auto* b = root->GetComponent<BulletBehavior>();
            if (b && root->activeSelf()) out.push_back(b);
        }
        for (auto* b : out)
            b->gameObject().SetActive(false);
        // The bullets are switched off but not destroyed, so their fields can still be read; do so
        // before the next shot, which may use the same bullets again.
        return out;
    }
    void ExpectVolley(const char* rows, int damage, const std::string& what) {
        const std::vector<Shot> want = Expand(rows);
        const std::vector<BulletBehavior*> got = TakeVolley();
        // Stops this helper on a wrong count, since the loop below would otherwise index past the
        // end of the shorter list.
        ASSERT_EQ(got.size(), want.size()) << what;
        for (std::size_t i = 0; i < want.size(); ++i) {
            // For Thunder at level 3, bullet 0 has the row 0.1, 0.54, 0.9: it starts at (1 + 0.1,
            // -2 + 0.54) = (1.1, -1.46) and ends at (2, 28.54).
            const Vec3 start = kBody + Vec3{want[i].x, want[i].y, 0};
            const Vec3 end = start + Vec3{want[i].dx, 30, 0};
            const std::string at = what + " bullet " + std::to_string(i);
            EXPECT_NEAR(got[i]->_startPosition.x, start.x, 1e-5) << at;
            EXPECT_NEAR(got[i]->_startPosition.y, start.y, 1e-5) << at;
            EXPECT_NEAR(got[i]->_endPosition.x, end.x, 1e-5) << at;
            EXPECT_NEAR(got[i]->_endPosition.y, end.y, 1e-5) << at;
            EXPECT_NEAR(got[i]->transform().position().y, start.y, 1e-5) << at << ": spawned there";
            EXPECT_EQ(got[i]->_damage, damage) << at;
        }
    }
};

template <class G>
void CheckGun(GunFixture& f, const char* const (&table)[10], const char* name) {
    G* gun = f.MakeGun<G>();
    // Lifts the cap taken from the ship, which would otherwise hold the higher levels down to a
    // smaller volley.
    gun->_maxBullet = 10;
    for (int level = 1; level <= 10; ++level) {
        f.data->_bulletCurrentLevel = level;
        gun->Shoot();
        f.ExpectVolley(table[level - 1], gun->_damage,
                       std::string(name) + " level " + std::to_string(level));
        // The rate stays the same at each level; only the number of bullets grows.
        EXPECT_FLOAT_EQ(gun->_fireRate, 0.17f);
    }
}

}  // namespace

TEST_F(GunFixture, HammerVolleysFollowTheTable) {
    CheckGun<GunHammer>(*this, kHammer, "Hammer");
}
TEST_F(GunFixture, ThunderVolleysFollowTheTable) {
    CheckGun<GunThunder>(*this, kThunder, "Thunder");
}
TEST_F(GunFixture, TinkerVolleysFollowTheTable) {
    CheckGun<GunTinker>(*this, kTinker, "Tinker");
}

TEST_F(GunFixture, TheShipsStatsCapTheLevelAndSuperFireIsTheWidestVolleyAtTwoThirdsTheRate) {
    GunThunder* gun = MakeGun<GunThunder>();
    const ShipData thunder = data->GetShipData(ShipType::Thunder);
    EXPECT_EQ(gun->_damage, thunder.GetDamage()) << "read from the ship when the gun starts";
    EXPECT_EQ(gun->_maxBullet, thunder.GetBullet());
    ASSERT_EQ(gun->_maxBullet, 2) << "the shipped Thunder, no upgrades";

    // The smaller of level and cap counts: min(3, 2) = 2, the second row.
    data->_bulletCurrentLevel = 3;
    gun->Shoot();
    ExpectVolley(kThunder[1], gun->_damage, "level 3 capped at 2");

    data->_bulletCurrentLevel = 1;
    // Super fire passes over both the level of 1 and the cap of 2 and fires all ten bullets, with
    // 0.17 x 2 / 3, about 0.113 s, between volleys.
    data->_isSuper = true;
    gun->Shoot();
    ExpectVolley(kThunder[9], gun->_damage, "super at level 1");
    EXPECT_FLOAT_EQ(gun->_fireRate, 0.17f * 2 / 3);
}

TEST_F(GunFixture, AVolleyLevelOutsideOneToTenFiresTheWidestVolley) {
    GunTinker* gun = MakeGun<GunTinker>();
    struct Case {
        int gunLevel, maxBullet, volley;
    };
    // The smaller of the two numbers is looked up, and a result below 1 or above 10 gives the
    // widest volley: 0, 11, -3 and min(4, 0) = 0 do so, while min(9, 20) = 9 still has its own
    // row.
    for (const Case& c :
         {Case{0, 10, 10}, Case{11, 20, 10}, Case{-3, 10, 10}, Case{4, 0, 10}, Case{9, 20, 9}}) {
        data->_bulletCurrentLevel = c.gunLevel;
        gun->_maxBullet = c.maxBullet;
        gun->Shoot();
        ExpectVolley(kTinker[c.volley - 1], gun->_damage,
                     "gun level " + std::to_string(c.gunLevel) + ", bullet stat " +
                         std::to_string(c.maxBullet));
    }
}

TEST_F(GunFixture, FiresOneVolleyOnTheFirstFrameBoundaryPastTheRateAndOnlyWhilePlaying) {
    GunHammer* gun = MakeGun<GunHammer>();
    Engine::GameObject* muzzle = gun->gameObject().Child(0);
    EXPECT_FALSE(muzzle->activeSelf());
    Seconds(1.55);
    EXPECT_TRUE(muzzle->activeSelf()) << "shown 1.5 s after a gun is enabled outside Playing";
    EXPECT_TRUE(TakeVolley().empty()) << "no volley before Playing";

    data->_gameState = GameState::Playing;
    const float at30 = 1.0f / 30;
    int volleys = 0;
    for (int frame = 0; frame < 60; ++frame) {
        // Frames are driven by hand here, because the test needs steps of 1/30 s.
        Engine::Input::BeginFrame();
        world->Frame(at30);
        // Counts bullets, which equals volleys because the gun fires a single bullet at this
        // level.
        volleys += static_cast<int>(TakeVolley().size());
    }
    // Five frames make 0.167 s, just short of the rate, so the sixth fires: 60 / 6 = 10. Carrying
    // the leftover 0.03 s over to the next volley would give 11.
    EXPECT_EQ(volleys, 10) << "0.17 s at 30 frames per second: every sixth frame";

    data->_gameState = GameState::Paused;
    Seconds(1);
    EXPECT_TRUE(TakeVolley().empty());

    // Back in Playing before the win is announced, so it is the event and not the pause that puts
    // the muzzle out.
    data->_gameState = GameState::Playing;
    events->DispatcherListener(MyEventID::Won);
    EXPECT_FALSE(muzzle->activeSelf()) << "the muzzle goes out with a win";
}
