/*
 * Tests how the game's persistent data is loaded, repaired and saved. The fixture opens a
 * preference store in a temporary folder and starts a manager over it in a new world; a restart
 * destroys the world, closes the store and reads the file again. The round-trip and damaged-value
 * tests compare the whole state through Saved(), so a change to an unrelated key shows up too. The
 * later tests cover level progress, ship upgrades and the rewarded-interstitial offer, including
 * how a booster is drawn from it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "common/TempResources.h"
#include "engine/content/ResourceFiles.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "framework/Services/ServiceLocator.h"
#include "game/GameTestSupport.h"
#include "game/progress/ManagerData.h"

using namespace App;
using Engine::PrefStore;

namespace {

// The order matters: tests index this list directly, with Hammer at 0 and Thunder at 2, and one
// removes Thunder with pop_back. Upgrade levels and locks are not set here because the load
// supplies them.
std::vector<ShipData> ThreeShips() {
    std::vector<ShipData> ships(3);
    ships[0]._shipType = ShipType::Hammer;
    ships[0]._baseDamge = 10;
    ships[0]._baseBullet = 3;
    ships[1]._shipType = ShipType::Tinker;
    ships[1]._baseDamge = 8;
    ships[1]._baseBullet = 4;
    ships[2]._shipType = ShipType::Thunder;
    ships[2]._baseDamge = 12;
    ships[2]._baseBullet = 2;
    return ships;
}

// A data folder with a store, and the persistent manager object started over it as the game
// would start it.
struct DataFixture : ::testing::Test {
    TempFolder dir{"velmora-data"};
    std::unique_ptr<PrefStore> store;
    std::unique_ptr<Engine::World> world;

    void SetUp() override {
        GameTest::UseSourceResources();
        // An empty object makes the offer come from its resource file, which is the starting point
        // for every test here.
        UseRemoteOffer("{}");
        OpenStore();
    }
    // The remote value of the rewarded-interstitial offer, as start-up registers it.
    static void UseRemoteOffer(const std::string& value) {
        // The offer is read while the manager loads, so a test that wants another value has to
        // call this before Start().
        Halvorin::ServiceLocator::Instance().Provide(
            std::make_shared<Halvorin::EditorRemoteConfigManager>(
                Halvorin::RemoteConfigDefaults{{"reward_interstitial_data", value}}));
    }
    void TearDown() override {
        // The manager saves while it is being destroyed, so the world has to go before the store
        // it writes to.
        world.reset();
        store.reset();
        // The current store is global state, so it must not keep pointing at the store just
        // destroyed.
        PrefStore::SetCurrent(nullptr);
    }
    void OpenStore() {
        // The new store is built before the assignment releases an old one. Restart() therefore
        // resets the pointer first; otherwise the new store would read the file while the old one
        // was still open.
        store = std::make_unique<PrefStore>(dir.string());
        PrefStore::SetCurrent(store.get());
    }
    ManagerData* Start() {
        world = std::make_unique<Engine::World>();
        // The object is created without being started, because the ship list must be in place
        // before Realize runs the load: the upgrade and lock keys are built from the ships in it.
        Engine::GameObject* o = world->CreateUnrealized("Managers", nullptr, true);
        auto* data = o->AddComponent<ManagerData>();
        data->_shipData = ThreeShips();  // authored on the template
        world->Realize(o);
        return data;
    }
    // Quits (the managers are destroyed), closes the store and opens it again from its file.
    void Restart() {
        // Pointers returned by Start() dangle after this, so a test has to take the new one from
        // its next Start().
        world.reset();
        store.reset();
        OpenStore();
    }
    // What another process would read from the file right now.
    std::map<std::string, PrefStore::Value> OnDisk() {
        PrefStore other(dir.string());
        // Makes the fixture's store the current one again, whatever opening a second store did to
        // that setting.
        PrefStore::SetCurrent(store.get());
        return other.All();
    }
};

// The reference points into the manager's own list, so it holds only until that list is changed.
const ShipData& Ship(const ManagerData& d, ShipType type) {
    for (const auto& s : d._shipData) {
        if (s._shipType == type) return s;
    }
    // There is no ship to refer to here, and the exception fails the test instead of letting it
    // compare a made-up record.
    throw std::runtime_error("no such ship");
}

// Every saved value as ManagerData holds it, by saved key.
nlohmann::json Saved(const ManagerData& d) {
    // Read from the object's fields and not from the store, so it shows what a load really
    // produced. A new saved value has to be added here, or the whole-state comparisons will not
    // notice it.
    nlohmann::json j = {
        {"level", d._levelUnlocked},
        {"currentLevel", d._currentLevel},
        {"coin", d._coin},
        {"gem", d._gem},
        {"energy", d._energy},
        {"rateStar", d._rateStar},
        {"rateActive", d._rateActive},
        {"rateCount", d._rateCount},
        {"soundVolume", d._soundVolume},
        {"musicVolume", d._musicVolume},
        {"shipSelected", ShipTypeName(d._shipSelected)},
        {"dailygiftcurrentindex", d._dailyGiftData.CurrentIndex},
        {"dailygiftcollected", d._dailyGiftData.Collected},
        {"dailygifttimepoint", d._dailyGiftData.TimePoint},
        {"hourlygiftcurrentindex", d._hourlyGiftData.CurrentIndex},
        {"hourlygiftcollected", d._hourlyGiftData.Collected},
        {"hourlygifttimepoint", d._hourlyGiftData.TimePoint},
        {"luckywheeltimepointclickads", d._luckyWheelData.TimePointClickAds},
        {"luckywheeltimepointclickfree", d._luckyWheelData.TimePointClickFree},
        {"luckywheelspincount", d._luckyWheelData.SpinCount},
        {"star_manager", d._allStar.ToJson()},
    };
    for (const auto& ship : d._shipData) {
        // Each ship builds its own keys from its type, such as levelDamageHammer, so the ships do
        // not overwrite one another.
        j[ship.KeyLevelDamage()] = ship._levelDamage;
        j[ship.KeyLevelBullet()] = ship._levelBullet;
        j[ship.KeyLock()] = ship._lockShip;
    }
    // Boosters are saved under their bare name, for example BoosterBom.
    for (const auto& [booster, amount] : d._boosterAmount)
        j[std::string(BoosterName(booster))] = amount;
    return j;
}

// Builds the expected text with the table's own writer, so the tests using it depend on the
// content, one entry with 0 stars per level, and not on how the text is laid out.
std::string FreshStars(int levels) {
    AllLevelStar t;
    for (int i = 1; i <= levels; ++i)
        t.stars[i].star = 0;
    return t.ToJson();
}

}  // namespace

TEST_F(DataFixture, FirstStartGivesTheDocumentedDefaults) {
    ManagerData* d = Start();
    const nlohmann::json s = Saved(*d);
    EXPECT_EQ(s["level"], 1);
    EXPECT_EQ(s["currentLevel"], 1);
    EXPECT_EQ(s["coin"], 0);
    EXPECT_EQ(s["gem"], 0);
    EXPECT_EQ(s["energy"], 10);
    EXPECT_EQ(s["rateStar"], -1);
    // Each start adds one to the count: a first start reads 0 and ends at 1. The check on the
    // store below shows that this is written without the test calling Save().
    EXPECT_EQ(s["rateCount"], 1);
    EXPECT_EQ(s["soundVolume"], 1.0);
    EXPECT_EQ(s["shipSelected"], "Hammer");
    for (const auto& ship : d->_shipData) {
        EXPECT_TRUE(ship._lockShip) << ShipTypeName(ship._shipType);
        EXPECT_EQ(ship._levelDamage + ship._levelBullet, 0);
    }
    ASSERT_EQ(d->_boosterAmount.size(), 6u);
    for (const auto& [booster, amount] : d->_boosterAmount)
        EXPECT_EQ(amount, 0) << BoosterName(booster);
    EXPECT_EQ(d->_allStar.ToJson(), FreshStars(30));
    EXPECT_EQ(store->GetString("star_manager"), FreshStars(30)) << "written back at once";
    EXPECT_EQ(store->GetInt("rateCount"), 1);
    EXPECT_EQ(store->GetString("version"), VELMORA_VERSION);
    ASSERT_EQ(d->_allData.rewards.size(), 30u) << "Json/Data holds one reward per level";
    EXPECT_FALSE(d->_isShowRewardedInterstitial);
}

TEST_F(DataFixture, SaveRoundTripsEverySavedValueAndEachStartCountsOnce) {
    ManagerData* d = Start();
    // Values unlike those of a first start, such as 1234 coins instead of 0 or 7 energy instead of
    // 10, show that a key was really stored and not just given its default again.
    d->_levelUnlocked = 4;
    d->_currentLevel = 2;
    d->_coin = 1234;
    d->_gem = 56;
    d->_energy = 7;
    d->_rateStar = 3;
    d->_rateActive = 1;
    d->_soundVolume = 0.25f;
    d->_musicVolume = 0;
    d->_shipSelected = ShipType::Thunder;
    // The braces fill the time point, the collected flag and the current index, in that order.
    d->_dailyGiftData = {1700000000, true, 3};
    d->_hourlyGiftData = {1700003600, false, 2};
    d->_luckyWheelData = {1700000100, 1700000200, 9};
    d->UpgradeShip(ShipType::Thunder, true, true);
    // Index 2 is Thunder, the ship upgraded on the line above.
    d->_shipData[2]._lockShip = false;
    d->_boosterAmount[Booster::BoosterBom] = 5;
    d->_boosterAmount[Booster::BoosterHeart] = 2;
    d->_allStar.stars[2].star = 3;
    d->Save();
    // Taken now because Restart() destroys the manager that d points to.
    nlohmann::json expected = Saved(*d);

    // Checked before Restart(), whose tear-down saves as well and would hide a Save() that did not
    // reach the file.
    EXPECT_EQ(std::get<int>(OnDisk().at("coin")), 1234) << "Save flushes to the file";

    Restart();
    ManagerData* again = Start();
    // The second start counts itself too, so the saved 1 comes back as 2.
    expected["rateCount"] = expected["rateCount"].get<int>() + 1;
    expected["currentLevel"] = 4;  // the game resumes at the highest unlocked level
    EXPECT_EQ(Saved(*again), expected);
}

TEST_F(DataFixture, SavesWhenSentToTheBackgroundWhenQuittingAndWhenDestroyed) {
    ManagerData* d = Start();
    // Each of the three steps changes a field that the earlier ones left alone, so the value found
    // in the file can only come from the save being tested.
    d->_coin = 77;
    world->SendApplicationPause(true);
    EXPECT_EQ(std::get<int>(OnDisk().at("coin")), 77);

    d->_energy = 4;
    world->SendApplicationQuit();
    EXPECT_EQ(std::get<int>(OnDisk().at("energy")), 4) << "quitting saves before tear-down";

    d->_gem = 9;
    d->_boosterAmount[Booster::BoosterSlow] = 4;
    // d dangles from here on, so the rest looks only at the file.
    world.reset();  // the managers are destroyed
    const auto disk = OnDisk();
    EXPECT_EQ(std::get<int>(disk.at("gem")), 9);
    EXPECT_EQ(std::get<int>(disk.at("BoosterSlow")), 4);
}

TEST_F(DataFixture, ANewApplicationVersionResetsTheRatingBeforeLoading) {
    store->SetString("version", "0.0.1");
    store->SetInt("rateActive", 1);
    store->SetInt("rateCount", 7);
    ManagerData* d = Start();
    EXPECT_EQ(d->_rateActive, 0);
    // The saved 7 goes back to 0 and this start is then counted. Had the old count been loaded,
    // the result would be 8.
    EXPECT_EQ(d->_rateCount, 1);
    EXPECT_EQ(store->GetString("version"), VELMORA_VERSION);

    Restart();
    d = Start();
    EXPECT_EQ(d->_rateCount, 2) << "same version: the count goes on";
}

// A value of the wrong type reads as the key's default; one outside what the game can write as
// the nearest value it can (an upgrade level of 21 is the top level 20, not 0).
TEST_F(DataFixture, ABadSavedValueGivesItsDefaultOrNearestLogsOnceAndKeepsEveryOtherKey) {
    auto writeGoodSave = [&] {
        // Clears what the previous case left, its bad value included, so that each case differs
        // from the good save in a single key.
        store->DeleteAll();
        // Without the current version the load would reset rateActive and rateCount, and the cases
        // for those two keys would prove nothing.
        store->SetString("version", VELMORA_VERSION);
        store->SetInt("level", 7);
        store->SetInt("coin", 500);
        store->SetInt("gem", 40);
        store->SetInt("energy", 3);
        store->SetInt("rateStar", 2);
        store->SetInt("rateActive", 1);
        store->SetInt("rateCount", 4);
        store->SetFloat("soundVolume", 0.25f);
        store->SetFloat("musicVolume", 0.75f);
        store->SetString("shipSelected", "Thunder");
        store->SetInt("dailygiftcurrentindex", 2);
        store->SetInt("dailygiftcollected", 1);
        store->SetInt("dailygifttimepoint", 1700000000);
        store->SetInt("hourlygiftcurrentindex", 1);
        store->SetInt("hourlygiftcollected", 0);
        store->SetInt("hourlygifttimepoint", 1700000500);
        store->SetInt("luckywheeltimepointclickads", 1700000600);
        store->SetInt("luckywheeltimepointclickfree", 1700000700);
        store->SetInt("luckywheelspincount", 3);
        store->SetInt("levelDamageHammer", 3);
        store->SetInt("levelBulletHammer", 2);
        store->SetInt("lockThunder", 0);
        store->SetInt("BoosterBom", 5);
        store->SetString("star_manager", R"({"stars":{"1":{"star":3},"2":{"star":1}}})");
    };
    writeGoodSave();
    // The baseline is what a good save loads as, not the raw numbers: rateCount is stored as 4 and
    // reads 5, since this start is counted.
    nlohmann::json good = Saved(*Start());
    // The manager writes its state when destroyed, so it has to be gone before the store is filled
    // for the next case.
    world.reset();

    struct Case {
        std::string key;
        PrefStore::Value bad;
        nlohmann::json expected;  // what the key reads as
    };
    // The stored type counts even where the number would fit: energy as 2.5f gives the default 10,
    // and musicVolume as the int 1 gives its default 1.0 and still logs an error. A value of the
    // right type moves to the nearer limit, so rateStar 7 becomes 4 and musicVolume -0.5 becomes
    // 0. A star table cut off in the middle is replaced by a fresh one, while a readable one loses
    // only its bad parts.
    const std::vector<Case> cases = {
        {"coin", std::string("lots"), 0},
        {"gem", -5, 0},
        {"energy", 2.5f, 10},
        {"level", 0, 1},
        {"level", 2147483647, 31},  // past the last level: the one a win of level 30 unlocks
        {"rateStar", 7, 4},
        {"rateActive", 3, 1},
        {"rateCount", std::string("many"), 1},  // 0, then this start counts
        {"soundVolume", 1.5f, 1.0},
        {"musicVolume", -0.5f, 0.0},
        {"musicVolume", 1, 1.0},
        {"shipSelected", std::string("Falcon"), "Hammer"},
        {"shipSelected", std::string(10'000'000, 'F'), "Hammer"},
        {"shipSelected", 2, "Hammer"},
        {"levelDamageHammer", 21, 20},
        {"levelBulletHammer", 7, 6},
        {"levelBulletHammer", std::string("six"), 0},
        {"BoosterBom", -1, 0},
        {"dailygifttimepoint", std::string("yesterday"), 0},
        {"luckywheelspincount", 1.0f, 0},
        {"star_manager", std::string(R"({"stars":{"1":{"star":3})"), FreshStars(30)},
        {"star_manager", 5, FreshStars(30)},
        {"star_manager",
         std::string(R"({"stars":{"1":{"star":7},"2":{"star":1},"999999":{"star":2}}})"),
         R"({"stars":{"1":{"star":3},"2":{"star":1}}})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        writeGoodSave();
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // The value is written with the setter of its own type, so a string can end up
                // under a key that should hold a number. V has to be the decayed type: decltype(v)
                // is a const reference, which would match none of the branches, and the bad value
                // would never be written.
                if constexpr (std::is_same_v<V, int>) store->SetInt(c.key, v);
                if constexpr (std::is_same_v<V, float>) store->SetFloat(c.key, v);
                if constexpr (std::is_same_v<V, std::string>) store->SetString(c.key, v);
            },
            c.bad);
        // Started after the store is filled and before the load, so only messages from the load
        // are counted.
        Engine::LogCapture log;
        ManagerData* d = Start();
        nlohmann::json expected = good;
        expected[c.key] = c.expected;
        // The current level is set from the unlocked one on loading, so a repaired level shows in
        // two fields: 2147483647 gives 31 in both.
        if (c.key == "level") expected["currentLevel"] = c.expected;
        EXPECT_EQ(Saved(*d), expected);
        // One error per key, however much is wrong under it: the last star table has both a star
        // count that is too high and a level that does not exist, and still logs once.
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
        EXPECT_TRUE(log.Contains("\"" + c.key + "\"")) << "the error names the key";
        // This bound matters for the ship name of ten million characters, which must not be copied
        // whole into the log.
        for (const auto& line : log.Lines())
            EXPECT_LT(line.message.size(), 500u) << "a long saved value is quoted shortly";
        world.reset();
    }
}

TEST_F(DataFixture, ASavedCountAtTheIntLimitStaysThereWhenTheNextStartCountsIt) {
    // With another version stored, the count would be reset before loading and the limit would
    // never be reached.
    store->SetString("version", VELMORA_VERSION);
    store->SetInt("rateCount", 2147483647);
    ManagerData* d = Start();
    // 2147483647 is the largest int. Adding one would be signed overflow, which is undefined
    // behaviour in C++, so the count has to stop there.
    EXPECT_EQ(d->_rateCount, 2147483647);
    EXPECT_EQ(store->GetInt("rateCount"), 2147483647);
}

TEST_F(DataFixture, TheStateDumpHoldsEveryFieldByItsName) {
    ManagerData* d = Start();
    d->_coin = 1234;
    d->_currentLevel = 7;
    d->_boosterAmount[Booster::BoosterHeart] = 2;
    const nlohmann::json run = d->RunFields();
    std::set<std::string> names;
    for (auto it = run.begin(); it != run.end(); ++it)
        names.insert(it.key());
    // Compared as a whole set, so a field that is added, dropped or renamed in the dump fails the
    // test until this list follows. The names are spelled as in the class, including those without
    // a leading underscore.
    const std::set<std::string> every = {"_gameState",
                                         "_levelUnlocked",
                                         "_currentLevel",
                                         "_maxLevel",
                                         "_soundVolume",
                                         "_musicVolume",
                                         "_popupCount",
                                         "_coin",
                                         "_gem",
                                         "_energy",
                                         "_rateStar",
                                         "_rateActive",
                                         "_rateCount",
                                         "_lastDailyGiftDate",
                                         "_hourlyGiftBegin",
                                         "isShowingPromotion",
                                         "_shipData",
                                         "_shipSelected",
                                         "_waveState",
                                         "_touching",
                                         "_slowing",
                                         "_isSuper",
                                         "_isRewardedHeart",
                                         "_isRewardedBullet",
                                         "_maxWave",
                                         "_currentWave",
                                         "_bulletCurrentLevel",
                                         "_earnCoin",
                                         "_earnGem",
                                         "_earnScore",
                                         "_earnTime",
                                         "_timeScale",
                                         "_reviveCount",
                                         "_reviveIsShowed",
                                         "_reviveGemCost",
                                         "_useHeartCount",
                                         "_boosterState",
                                         "_boosterAmount",
                                         "_showUpgrade",
                                         "_needFix",
                                         "_sceneName",
                                         "_isLose",
                                         "_allData",
                                         "_effectBombExploded",
                                         "_dailyGiftData",
                                         "_hourlyGiftData",
                                         "_luckyWheelData",
                                         "_rewardedInterstitialData",
                                         "_isShowRewardedInterstitial",
                                         "_allStar",
                                         "earnStar"};
    EXPECT_EQ(names, every);
    EXPECT_EQ(run.at("_coin"), 1234);
    EXPECT_EQ(run.at("_currentLevel"), 7);
    EXPECT_EQ(run.at("_boosterAmount").at("BoosterHeart"), 2);
    // Enum values are dumped by name and not by number, and the ships keep their list order.
    EXPECT_EQ(run.at("_shipData").at(2).at("_shipType"), "Thunder");
    // The levels are object keys in the dump, so level 30 is looked up as text.
    EXPECT_EQ(run.at("_allStar").at("stars").at("30").at("star"), 0);
    EXPECT_EQ(run.at("_allData").at("rewards").size(), 30u);
}

TEST_F(DataFixture, AStarTableOtherThanTheEmptyOneIsUsedAsStored) {
    store->SetString("star_manager", R"({"stars":{"1":{"star":2}}})");
    ManagerData* d = Start();
    // A first start fills in 30 levels with 0 stars, but a stored table that holds an entry is not
    // topped up. Code that asks for a level's stars therefore has to cope with a missing entry.
    ASSERT_EQ(d->_allStar.stars.size(), 1u);
    EXPECT_EQ(d->_allStar.stars.at(1).star, 2);
    // count() only looks, whereas operator[] on a map would insert the very entry that must be
    // absent.
    EXPECT_EQ(d->_allStar.stars.count(2), 0u) << "no entry for levels the save does not hold";
}

TEST_F(DataFixture, ReloadAfterClearingTheStoreResetsEveryCount) {
    ManagerData* d = Start();
    d->_coin = 300;
    d->_boosterAmount[Booster::BoosterShield] = 8;
    d->Save();
    store->DeleteAll();
    // Load() runs on an object that already holds values, so it has to assign a default for each
    // missing key. If it skipped such keys, the 300 coins and 8 shields would remain.
    d->Load();
    EXPECT_EQ(d->_coin, 0);
    EXPECT_EQ(d->_energy, 10);
    EXPECT_EQ(d->_boosterAmount.at(Booster::BoosterShield), 0);
}

TEST_F(DataFixture, WonAdvancesTheLevelAndRaisesTheUnlockedOneOnlyWhenPassed) {
    ManagerData* d = Start();
    struct Case {
        int current, unlocked, wantCurrent, wantUnlocked;
    };
    // Replaying level 5 with 9 unlocked moves on to 6 and unlocks nothing. Winning level 9, the
    // highest unlocked, opens 10. Winning level 30 gives 31, one past the last reward level, and
    // neither number is held back at 30.
    for (const Case& c : {Case{5, 9, 6, 9}, Case{9, 9, 10, 10}, Case{30, 30, 31, 31}}) {
        d->_currentLevel = c.current;
        d->_levelUnlocked = c.unlocked;
        d->Won();
        EXPECT_EQ(d->_currentLevel, c.wantCurrent) << c.current;
        EXPECT_EQ(d->_levelUnlocked, c.wantUnlocked) << c.current;
    }
}

TEST_F(DataFixture, ShipOperationsChangeOnlyTheShipAsked) {
    ManagerData* d = Start();
    // The first flag raises the damage level and the second the bullet level, each by one.
    d->UpgradeShip(ShipType::Thunder, true, false);
    EXPECT_EQ(Ship(*d, ShipType::Thunder)._levelDamage, 1);
    EXPECT_EQ(Ship(*d, ShipType::Thunder)._levelBullet, 0);
    EXPECT_EQ(Ship(*d, ShipType::Hammer)._levelDamage, 0);

    ShipData copy = d->GetShipData(ShipType::Thunder);
    copy._levelDamage = 15;
    EXPECT_EQ(copy._levelDamage, 15);
    EXPECT_EQ(Ship(*d, ShipType::Thunder)._levelDamage, 1) << "a copy does not write back";

    d->_shipData.pop_back();  // Thunder no longer in the table
    // Upgrading a ship that is not in the list must do nothing, and asking for it below gives a
    // default record instead of an error.
    d->UpgradeShip(ShipType::Thunder, true, true);
    const ShipData none = d->GetShipData(ShipType::Thunder);
    EXPECT_EQ(none._baseDamge + none._baseBullet + none._levelDamage + none._levelBullet, 0);
    // The default record is unlocked, while ships start out locked, so the lock flag cannot tell a
    // caller that a ship is missing.
    EXPECT_FALSE(none._lockShip);

    // The two ships left are both at level 0, where the cheapest upgrade is damage at 1000 coins,
    // so 999 is one coin short.
    d->_coin = 999;
    EXPECT_FALSE(d->IsCanUpgradeShip());
    d->_coin = 1000;
    EXPECT_TRUE(d->IsCanUpgradeShip());
}

TEST(ShipData, CostsFollowTheUpgradeTablesAndStopAtTheTop) {
    struct Case {
        int damageLevel, bulletLevel, damageCost, bulletCost;
    };
    // Damage costs 1000 times the next level, so going from level 10 to 11 costs 11000. Bullets
    // cost 5000 times the next level, so going from 3 to 4 costs 20000. At the top levels, 20 and
    // 6, the cost reads 0.
    for (const Case& c : {Case{0, 0, 1000, 5000}, Case{10, 3, 11000, 20000},
                          Case{19, 5, 20000, 30000}, Case{20, 6, 0, 0}}) {
        ShipData ship;
        ship._baseDamge = 10;
        ship._baseBullet = 2;
        ship._levelDamage = c.damageLevel;
        ship._levelBullet = c.bulletLevel;
        EXPECT_EQ(ship.GetCostUpgradeDamage(), c.damageCost) << c.damageLevel;
        EXPECT_EQ(ship.GetCostUpgradeBullet(), c.bulletCost) << c.bulletLevel;
        // With a base of 10, each damage level adds 10, so level 19 gives 200. A bullet level adds
        // one bullet, so level 5 on a base of 2 gives 7.
        EXPECT_EQ(ship.GetDamage(), 10 + c.damageLevel * 10);
        EXPECT_EQ(ship.GetBullet(), 2 + c.bulletLevel);
    }
    ShipData maxed;
    maxed._levelDamage = 20;
    maxed._levelBullet = 6;
    // A cost of 0 at the top means there is nothing left to buy, not that the upgrade is free.
    // Comparing coins with the cost alone would wrongly allow it.
    EXPECT_FALSE(maxed.IsCanUpgrade(0));
    EXPECT_FALSE(maxed.IsCanUpgrade(1000000));
    EXPECT_FALSE(ShipData{}.IsCanUpgrade(999));
    EXPECT_TRUE(ShipData{}.IsCanUpgrade(1000));
}

namespace {
// Turns the offer into a list of plain tuples that can be compared with ==. The table's own order
// is kept because it decides which booster a given draw hits.
std::vector<std::tuple<Booster, int, int>> Entries(const RewardedInterstitialData& d) {
    std::vector<std::tuple<Booster, int, int>> out;
    for (const auto& [booster, item] : d.BoosterTypes)
        out.emplace_back(booster, item.Amount, item.Percent);
    return out;
}
}  // namespace

TEST_F(DataFixture, TheOfferTableComesFromRemoteOrItsResourceAndABadValueNeverStopsTheLoad) {
    using B = Booster;
    using Entry = std::tuple<Booster, int, int>;
    // Json/reward_interstitial_data, in its order.
    const std::vector<Entry> resource = {{B::BoosterHeart, 1, 20}, {B::BoosterShield, 2, 20},
                                         {B::BoosterBom, 2, 20},   {B::BoosterSuper, 2, 15},
                                         {B::BoosterSlow, 2, 15},  {B::BoosterBullet, 1, 10}};
    struct Case {
        const char* what;
        const char* remote;  // null: the remote configuration has no such key
        int coins;
        std::vector<Entry> boosters;
        bool error;
    };
    // Only {} hands over to the resource without an error. Any other readable object is the offer
    // itself, so {"Other": 1} gives 2000 coins and no boosters. A booster entry that leaves out
    // its amount gets 1, and one without a percentage gets 100. A single bad member rejects the
    // whole remote value, and the complete resource table is used instead of a mixture.
    const std::vector<Case> cases = {
        {"{} reads the resource", "{}", 2000, resource, false},
        {"remote values, in their order",
         R"({"Coins": 500, "BoosterTypes": {"BoosterSlow": {"Amount": 3},
             "BoosterBom": {"Percent": 40}}})",
         500,
         {{B::BoosterSlow, 3, 100}, {B::BoosterBom, 1, 40}},
         false},
        {"members left out take their defaults", R"({"Other": 1})", 2000, {}, false},
        {"negative counts read 0",
         R"({"Coins": -5, "BoosterTypes": {"BoosterHeart": {"Amount": -2, "Percent": -10}}})",
         0,
         {{B::BoosterHeart, 0, 0}},
         false},
        {"not JSON", "{Coins: 5", 2000, resource, true},
        {"not an object", "[5]", 2000, resource, true},
        {"an unknown booster", R"({"BoosterTypes": {"BoosterLaser": {"Amount": 1}}})", 2000,
         resource, true},
        {"a count that is no whole number", R"({"Coins": "many"})", 2000, resource, true},
        {"no such key", nullptr, 2000, resource, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.remote) {
            UseRemoteOffer(c.remote);
        } else {
            // Registering no defaults leaves the key unknown. Unlike the value {}, that counts as
            // an error, though the resource is used in both cases.
            Halvorin::ServiceLocator::Instance().Provide(
                std::make_shared<Halvorin::EditorRemoteConfigManager>(
                    Halvorin::RemoteConfigDefaults{}));
        }
        // Both values differ from the defaults, Hammer and 1.0, so finding them after the load
        // proves that it went on past a bad offer.
        store->SetString("shipSelected", "Thunder");
        store->SetFloat("musicVolume", 0.25f);
        Engine::LogCapture log;
        ManagerData* d = Start();
        EXPECT_EQ(d->_rewardedInterstitialData.Coins, c.coins);
        EXPECT_EQ(Entries(d->_rewardedInterstitialData), c.boosters);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.error ? 1 : 0);
        EXPECT_EQ(log.Contains("\"reward_interstitial_data\""), c.error)
            << "the error names the key";
        EXPECT_EQ(d->_shipSelected, ShipType::Thunder) << "the later steps still load";
        EXPECT_EQ(d->_musicVolume, 0.25f);
        world.reset();
    }

    // A resource that cannot be read leaves the record's defaults, with one error naming it.
    UseRemoteOffer("{}");
    TempResources resources("velmora-offer");
    // A boolean is no whole number, so this file is valid JSON but not a valid offer.
    resources.Write("Json/reward_interstitial_data.json", R"({"Coins": true})");
    Engine::LogCapture log;
    // Called without a manager: the remote value {} sends the load straight to the broken file,
    // and there is nothing further to fall back on but the defaults.
    const RewardedInterstitialData broken = RewardedInterstitialData::Load();
    EXPECT_EQ(broken.Coins, 2000);
    EXPECT_TRUE(broken.BoosterTypes.empty());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Json/reward_interstitial_data"));
}

TEST(RewardedInterstitialData, TheDrawOffersTheFirstBoosterWhoseRunningSumExceedsIt) {
    RewardedInterstitialData offer;
    offer.BoosterTypes = {{Booster::BoosterBom, {2, 30}}, {Booster::BoosterSlow, {5, 60}}};
    struct Case {
        int r;
        // The booster with its amount, or empty when the draw hits nothing.
        std::optional<std::pair<Booster, int>> drawn;
    };
    // The running sums are 30 and 90: draws 0 to 29 give BoosterBom and 30 to 89 give BoosterSlow.
    // The percentages add up to only 90, so 90 and above give no booster. The cases sit on both
    // sides of each border, because a sum equal to the draw does not exceed it.
    for (const Case& c :
         {Case{0, std::pair(Booster::BoosterBom, 2)}, Case{29, std::pair(Booster::BoosterBom, 2)},
          Case{30, std::pair(Booster::BoosterSlow, 5)},
          Case{89, std::pair(Booster::BoosterSlow, 5)}, Case{90, std::nullopt},
          Case{99, std::nullopt}}) {
        EXPECT_EQ(offer.DrawBooster(c.r), c.drawn) << c.r;
    }
}
