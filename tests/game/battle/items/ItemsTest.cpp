/*
 * Checks the item table that turns a random draw into a kind of drop, and the way dropped items
 * reach the ship. ManagerRandomItems holds the table as an ordered list of kinds with percentages,
 * filled by a configuration object or by SetPercent. Dropped items come from the object pool, so a
 * collected item is one that has become inactive, and its value shows up in the battle data. The
 * ship has to finish flying in before items are placed around it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/Physics.h"
#include "game/BattleTestSupport.h"
#include "game/battle/effects/ObjectPoolExtention.h"
#include "game/battle/items/ConfigRandomItems.h"
#include "game/battle/items/ManagerRandomItems.h"
#include "game/battle/items/MoveItem.h"
#include "game/battle/player/Player.h"

using namespace App;
using Engine::GameObject;

namespace {

struct ItemFixture : GameTest::BattleFixture {
    ManagerRandomItems* items = nullptr;
    void SetUp() override {
        BattleFixture::SetUp();
        items = ManagerRandomItems::Instance();
    }
    // Waits until the entry flight is over, so that the position a test reads afterwards is where
    // the ship stays.
    Player* Ship() {
        GameObject* o = Engine::Instantiate("Prefabs/GamePlayAutoImport/Player");
        Seconds(1.5);  // flown in
        return o ? o->GetComponent<Player>() : nullptr;
    }
    GameObject* Drop(const char* item, Engine::Vec2 at) {
        return ObjectPoolExtention::Spawn(Engine::TemplateRef(std::string("Prefabs/Items/") + item),
                                          nullptr, at);
    }
};

}  // namespace

// The default table in whole-number draws: a kind covers the whole numbers inside its slice.
TEST_F(ItemFixture, TheDefaultTableCutsTheDrawIntoWholeNumberSlices) {
    ASSERT_NE(items, nullptr);
    ASSERT_TRUE(items->percent.empty()) << "filled by the level";
    world->CreateObject("Config")->AddComponent<ConfigRandomItems>();
    // Time for the configuration to wake, fill the table and destroy itself.
    Frame(2);
    EXPECT_EQ(world->Find("Config"), nullptr) << "the configuration removes itself";
    ASSERT_EQ(items->percent.size(), 8u);
    struct Slice {
        int from, to;
        Items item;
    };
    for (const Slice s : {Slice{0, 4, Items::Coin}, Slice{5, 5, Items::Gem},
                          Slice{6, 15, Items::Bullet}, Slice{16, 16, Items::Super},
                          Slice{17, 19, Items::ShipTinker}, Slice{20, 22, Items::ShipHammer},
                          Slice{23, 25, Items::ShipThunder}, Slice{26, 99, Items::None}}) {
        // Draws run from 0 to 99 and both ends of a slice belong to it: Coin takes 0 to 4, so 4 is
        // still a coin and 5 is a gem.
        for (int r = s.from; r <= s.to; ++r)
            EXPECT_EQ(items->GetItem(static_cast<float>(r)), s.item) << "draw " << r;
    }
    // A level's own table replaces kinds already listed; a total under 100 leaves the rest empty.
    items->percent.clear();
    items->SetPercent(Items::Gem, 10);
    items->SetPercent(Items::Coin, 20);
    // Replaces the 10 in place, so Gem keeps the first slice and covers 0 to 29. Coin follows with
    // 30 to 49, and 50 is past the total of 50, so it gives nothing.
    items->SetPercent(Items::Gem, 30);
    ASSERT_EQ(items->percent.size(), 2u);
    EXPECT_EQ(items->percent[0].first, Items::Gem) << "kinds keep the order they came in";
    EXPECT_EQ(items->GetItem(29), Items::Gem);
    EXPECT_EQ(items->GetItem(30), Items::Coin);
    EXPECT_EQ(items->GetItem(50), Items::None);
}

TEST_F(ItemFixture, TheShipCollectsWhatTouchesItAndNothingElseDoes) {
    Player* ship = Ship();
    ASSERT_NE(ship, nullptr);
    const Engine::Vec2 at = ship->transform().position().xy();
    GameObject* coin = Drop("Coin", at + Engine::Vec2{0, 0.5f});
    GameObject* gem = Drop("Gem", at + Engine::Vec2{0.2f, 0.6f});
    // The name is built from the type being flown, because an item for another ship type would not
    // test the gun upgrade.
    const std::string flown = "Ship" + std::string(ShipTypeName(ship->_currentShipType));
    GameObject* own = Drop(flown.c_str(), at + Engine::Vec2{-0.2f, 0.6f});
    // Beside an enemy, away from the ship: it falls past it.
    GameObject* enemy = world->CreateObject("Enemy");
    enemy->transform().SetPosition({3, 2, 0});
    // Gives the enemy a body for the coin to overlap, so the coin staying active shows that
    // touching an enemy does not collect it.
    enemy->AddComponent<Engine::CircleCollider>()->SetLayer(10);
    GameObject* missed = Drop("Coin", {3, 2.2f});
    Frame(6);
    EXPECT_FALSE(coin->activeSelf());
    EXPECT_FALSE(gem->activeSelf());
    EXPECT_FALSE(own->activeSelf());
    EXPECT_EQ(data->_earnCoin, MoveItem::kCoinValue);
    EXPECT_EQ(data->_earnGem, 1);
    EXPECT_EQ(data->_bulletCurrentLevel, 2) << "the ship already flown raises the gun instead";
    EXPECT_TRUE(missed->activeSelf());
    EXPECT_LT(missed->transform().position().y, 2.2f) << "falling";
}

TEST_F(ItemFixture, ItemsOnScreenAtTheWinAllReachTheShip) {
    Player* ship = Ship();
    ASSERT_NE(ship, nullptr);
    std::vector<GameObject*> dropped;
    // Spread over the screen and away from the ship, so falling alone would not bring them all to
    // it.
    for (Engine::Vec2 at : {Engine::Vec2{-3.5f, 8}, Engine::Vec2{3.5f, 6}, Engine::Vec2{0, 2}})
        dropped.push_back(Drop("Coin", at));
    dropped.push_back(Drop("Gem", {2, 9}));
    Frame();
    // Set after a frame in which the items were already out, so the win has to act on items in
    // mid-fall.
    data->_gameState = GameState::Won;
    Seconds(1.4);
    for (GameObject* item : dropped)
        EXPECT_FALSE(item->activeSelf()) << "collected";
    EXPECT_EQ(data->_earnCoin, 3 * MoveItem::kCoinValue);
    EXPECT_EQ(data->_earnGem, 1);
}
