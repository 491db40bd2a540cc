/*
 * Drives the shop, upgrade, unlock and booster popups through their button handlers and checks
 * what each purchase leaves behind. A test writes coins or gems straight into the data, presses a
 * handler by name, then compares balances, saved values, the dialog's title, tracking events and
 * sounds. Recorded events pile up across presses, so Restart empties them before a case that
 * compares whole lists. Popups are shared instances that carry over between the steps of a test,
 * so a dialog is dismissed before a later step relies on it being closed.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/Resources.h"
#include "engine/content/Scenes.h"
#include "engine/ui/Graphic.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/MyCost.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIShop.h"
#include "game/screens/shop/UIUnlock.h"
#include "game/screens/shop/UIUpgrade.h"
#include "game/tracking/ManagerConversion.h"

using namespace App;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Not;
using Strings = std::vector<std::string>;

namespace {

class ShopScreens : public ScreenTest::ScreenFixture {
protected:
    // The conversion events sent so far.
    Strings Conversions() const {
        Strings out;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // prefix test: a name with "conversion_" further in is left out.
        for (const std::string& name : tracking->Names()) {
            if (name.rfind("conversion_", 0) == 0) out.push_back(name);
        }
        return out;
    }
    // "sink_coins 1000" for each soft-currency event (payment, then gain: whichever is set).
    Strings Currency() const {
        Strings out;
        // The text "sink_not_set" marks an event without a payment side, and then the source names
        // the line: sink_not_set with source_coins and 1000 becomes "source_coins 1000". When a
        // sink is set it wins.
        for (const auto& e : tracking->Of("track_soft_currency")) {
            const std::string sink = e["sink_type"], source = e["source_type"];
            out.push_back((sink != "sink_not_set" ? sink : source) + " " +
                          std::to_string(e["value"].get<int>()));
        }
        return out;
    }
    bool DialogOpen() const { return UIBase<UIConfirm>::IsActived(); }
    std::string DialogTitle() { return UIBase<UIConfirm>::GetInstance()->_title->text(); }
    static std::string Text(const char* key) { return ScreenHandler::Text(key); }
    std::string NotEnough(const char* word) { return Text("OutOf") + word + Text("BuyMore"); }
    // Empties the recordings only. Balances, saved values and open popups carry over, so each case
    // still has to set the amounts it depends on.
    void Restart() {
        tracking->events.clear();
        trace.clear();
    }
    // A scene as the game loads one: the persistent managers stay.
    void LoadScene(const char* name) {
        // Climbs from the data object to the root above it, so the whole tree of managers is kept.
        // Marking just the data object could let the load take its parents and siblings, which the
        // fixture's pointers still use.
        Engine::GameObject* managers = &data->gameObject();
        while (managers->transform().parent())
            managers = &managers->transform().parent()->gameObject();
        world->DontDestroyOnLoad(managers);
        // A failed ASSERT returns from this helper only, not from its caller, so a caller that
        // needs something from the scene has to check for it itself, as the upgrade fixture does
        // with its screen.
        ASSERT_TRUE(Engine::Scenes::LoadScene(name));
        Frame(2);
    }
};

}  // namespace

// ---- the shop ---------------------------------------------------------------------------

TEST_F(ShopScreens, ShowTabActivatesTheShopWithOnlyThatTabAndItsButtonInTheActiveColour) {
    UIShop* shop = UIBase<UIShop>::GetInstance();
    ASSERT_NE(shop, nullptr);
    // Starts hidden, so the active check below can pass only if ShowTab itself brings the shop up.
    shop->gameObject().SetActive(false);
    shop->ShowTab(true, false, false);
    EXPECT_TRUE(UIBase<UIShop>::IsActived());
    auto colour = [](const Engine::Handle<Engine::Button>& b) {
        return b->GetComponent<Engine::Image>()->color();
    };
    EXPECT_TRUE(shop->_tabCoin->activeSelf());
    EXPECT_FALSE(shop->_tabGem->activeSelf());
    EXPECT_FALSE(shop->_tabBooster->activeSelf());
    EXPECT_EQ(colour(shop->_btnCoin), shop->_colorActive);
    EXPECT_EQ(colour(shop->_btnGem), shop->_colorInactive);
    EXPECT_EQ(colour(shop->_btnBooster), shop->_colorInactive);
    // Guards the colour checks above: with two equal colours they would pass whichever tab was
    // open.
    EXPECT_NE(shop->_colorActive, shop->_colorInactive);
    Frame();
    EXPECT_THAT(Conversions(), Contains("conversion_scene_shop"));
    EXPECT_THAT(Played(), Contains("Audio/popup_open"));

    Press("UIShop.OnClickBooster");
    EXPECT_FALSE(shop->_tabCoin->activeSelf());
    EXPECT_TRUE(shop->_tabBooster->activeSelf());
    EXPECT_EQ(colour(shop->_btnBooster), shop->_colorActive);
    EXPECT_EQ(colour(shop->_btnCoin), shop->_colorInactive);
    Press("UIShop.OnClickGem");
    EXPECT_TRUE(shop->_tabGem->activeSelf());
    // The list is compared whole, so it also shows that the direct ShowTab call at the start
    // reported no click. Only the two pressed tabs appear, in the order pressed.
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::dialog_shop, 1, "Booster tab"},
                                            {Track::Category::dialog_shop, 1, "Gem tab"}}));
}

TEST_F(ShopScreens, EachCoinPackIsBoughtWithExactlyItsGemsAndAShortfallChangesNothing) {
    UIShop* shop = UIShop::Open(true, false, false);
    Frame();
    // Walks the game's own price table, gems to coins, so the expected amounts follow the table
    // when a price changes.
    for (const auto& [gems, coins] : MyCost::_coinPack) {
        SCOPED_TRACE(gems);
        Restart();
        // Seven coins beforehand show that the pack is added to the balance rather than replacing
        // it. The gems equal the price exactly, which must be enough here and leave 0.
        data->_coin = 7;
        data->_gem = gems;
        // The second argument of Press is a piece of JSON that begins with its own comma, so for
        // the 50-gem pack it reads `, "arg": 50`.
        Press("UIShop.OnClickBuyCoin", (", \"arg\": " + std::to_string(gems)).c_str());
        EXPECT_EQ(data->_coin, 7 + coins);
        EXPECT_EQ(data->_gem, 0);
        EXPECT_EQ(store->GetInt("coin"), 7 + coins) << "saved";
        EXPECT_EQ(store->GetInt("gem"), 0);
        EXPECT_TRUE(DialogOpen());
        EXPECT_EQ(DialogTitle(), Text("YouGot") + std::to_string(coins) + " coin!");
        EXPECT_EQ(Currency(), (Strings{"sink_gems " + std::to_string(gems),
                                       "source_coins " + std::to_string(coins)}));
        EXPECT_THAT(Conversions(), Contains("conversion_buy_coins"));
        EXPECT_THAT(Played(), Contains("Audio/buy"));
        // Closes the dialog so that the open check in the next pass speaks for that pass's
        // purchase and not for this one.
        Press("UIConfirm.OnClickOk");
    }
    // Restart ran at the head of each pass, so only the last pack's events remain. The milestone
    // is among them because the fifth purchase is also the last; adding a pack to the table would
    // move it out of this list.
    EXPECT_EQ(Conversions(),
              (Strings{"conversion_buy_coins", "conversion_buy_coin_by_gem_5_times"}))
        << "the fifth purchase is a milestone";

    Restart();
    data->_coin = 0;
    // One gem short of the 50-gem pack. Together with the exact amounts above, this pins the limit
    // from both sides.
    data->_gem = 49;
    Press("UIShop.OnClickBuyCoin", R"(, "arg": 50)");
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(data->_gem, 49);
    EXPECT_EQ(DialogTitle(), NotEnough("gem!\n"));
    EXPECT_THAT(Currency(), IsEmpty());
    Press("UIConfirm.OnClickYes");  // to the gem tab
    EXPECT_TRUE(shop->_tabGem->activeSelf());
    EXPECT_FALSE(shop->_tabCoin->activeSelf());
}

TEST_F(ShopScreens, APackPriceTheTableDoesNotSellIsRefusedBeforeAnythingChanges) {
    UIShop* shop = UIShop::Open(true, false, false);
    Frame();
    data->_gem = 1000;
    Engine::LogCapture log;
    // The 1000 gems rule out a shortfall as the reason for refusing, and the 0 checks that a pack
    // without a price cannot slip through. Each call has to log one error of its own, hence the
    // count of two.
    shop->OnClickBuyCoin(70);
    shop->OnClickBuyCoin(0);
    EXPECT_EQ(data->_gem, 1000);
    EXPECT_EQ(data->_coin, 0);
    EXPECT_FALSE(DialogOpen());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 2);
    EXPECT_TRUE(log.Contains("The shop sells no coin pack for 70 gems"));
}

TEST_F(ShopScreens, EachBoosterPackCostsItsGemsForTenAndABadNameStillSaves) {
    UIShop::Open(false, false, true);
    Frame();
    for (const auto& [booster, gems] : MyCost::_booster) {
        const std::string name(BoosterName(booster));
        SCOPED_TRACE(name);
        Restart();
        data->_gem = gems;
        // Starting from 2 shows that the ten are added: 2 + 10 = 12, both in memory and in the
        // saved value.
        data->_boosterAmount[booster] = 2;
        Press("UIShop.OnClickBuyBooster", (", \"arg\": \"" + name + "\"").c_str());
        EXPECT_EQ(data->_gem, 0);
        EXPECT_EQ(data->_boosterAmount[booster], 12);
        EXPECT_EQ(store->GetInt(name), 12);
        EXPECT_EQ(DialogTitle(), Text("YouGot") + name + " x10!");
        EXPECT_EQ(Currency(), (Strings{"sink_gems " + std::to_string(gems), "source_booster 10"}));
        // The size is asserted, not just expected, because the lines below index the first event.
        ASSERT_EQ(tracking->Of("track_booster").size(), 1u);
        EXPECT_EQ(tracking->Of("track_booster")[0]["value"], 10);
        EXPECT_EQ(tracking->Of("track_booster")[0]["booster_result"], "booster_buy_done");
        EXPECT_THAT(Conversions(), Contains("conversion_buy_booster_" +
                                            std::string(ManagerConversion::BoosterWord(booster))));
        Press("UIConfirm.OnClickOk");
    }

    Restart();
    data->_gem = 149;
    Press("UIShop.OnClickBuyBooster", R"(, "arg": "BoosterHeart")");
    EXPECT_EQ(data->_gem, 149);
    // The 12 is what the loop above left behind, so a refused purchase must neither add boosters
    // nor take any away.
    EXPECT_EQ(data->_boosterAmount[Booster::BoosterHeart], 12);
    EXPECT_EQ(DialogTitle(), NotEnough("gem!\n"));
    Press("UIConfirm.OnClickNo");

    data->_coin = 321;  // not saved yet: the bad name saves it
    Engine::LogCapture log;
    UIBase<UIShop>::GetInstance()->OnClickBuyBooster("BoosterLaser");
    EXPECT_EQ(data->_gem, 149);
    EXPECT_TRUE(log.Contains("The shop sells no booster \"BoosterLaser\""));
    EXPECT_EQ(store->GetInt("coin"), 321);
}

TEST_F(ShopScreens, TheVideoGivesAThousandCoinsOnlyWhenWatchedToTheEnd) {
    UIShop::Open(true, false, false);
    Frame();
    Press("UIShop.OnClickCoinReward");
    Frame();
    // The first video ends without a reward, so the balance stays at 0 and no dialog appears even
    // after a frame has passed.
    EXPECT_EQ(data->_coin, 0);
    EXPECT_FALSE(DialogOpen());

    ads->rewarded = true;
    Press("UIShop.OnClickCoinReward");
    Frame();
    EXPECT_EQ(data->_coin, 1000);
    EXPECT_EQ(store->GetInt("coin"), 1000);
    EXPECT_EQ(DialogTitle(), Text("YouGot") + "1000 coin!");
    // Two entries, because the showing that paid nothing is listed as well. The currency events
    // below hold just the one payout.
    EXPECT_EQ(ads->videos, (std::vector<Track::Category>{Track::Category::dialog_shop_coins,
                                                         Track::Category::dialog_shop_coins}));
    EXPECT_EQ(Currency(), (Strings{"sink_rewarded_ad 1", "source_coins 1000"}));
    EXPECT_THAT(Conversions(), Contains("conversion_watch_ad_soft_currency_shop"));
    EXPECT_THAT(Played(), Contains("Audio/coin"));
}

TEST_F(ShopScreens, ClosingResumesTheBattleOnlyForTheOpeningThatAskedForIt) {
    int resumed = 0;
    // The battle's booster button: closing resumes, once, whatever tab the player went to.
    UIShop* shop = UIShop::Open(false, false, true, [&] { ++resumed; });
    Frame();
    Press("UIShop.OnClickCoin");
    Tap({540, 1900});  // the dim, above the panel
    EXPECT_FALSE(UIBase<UIShop>::IsActived());
    EXPECT_EQ(resumed, 1);
    // Shown again without Open, so no new callback is handed over. The count staying at 1 proves
    // that the first closing used the callback up.
    shop->gameObject().SetActive(true);
    shop->OnClickDim();
    EXPECT_EQ(resumed, 1);
    // The revive offer (or any screen) opens it without: the battle stays as it is.
    UIShop::Open(true, false, false);
    Frame();
    // The dim and the close button share one handler, so the index picks which of them is pressed.
    Press("UIShop.OnClickDim", R"(, "index": 1)");  // the close button
    EXPECT_FALSE(UIBase<UIShop>::IsActived());
    EXPECT_EQ(resumed, 1);
    // An opening from the booster button followed by one from elsewhere: the later one rules.
    UIShop::Open(false, false, true, [&] { ++resumed; });
    // Opening without a callback has to clear the one left by the line above, not merely add
    // nothing. If the old one survived, closing would resume the battle and the count would reach
    // 2.
    UIShop::Open(true, false, false);
    shop->OnClickDim();
    EXPECT_EQ(resumed, 1);
}

// ---- the upgrade screen -----------------------------------------------------------------

namespace {

// The upgrade scene loaded over the persistent managers, its screen found.
class UpgradeScreen : public ShopScreens {
protected:
    // The base set-up comes first because LoadScene uses the world and data it prepares. Restart
    // comes last, so events recorded while the scene loads do not show up in the tests' exact
    // lists.
    void SetUp() override {
        ShopScreens::SetUp();
        LoadScene("UpgradeScene");
        screen = UIBase<UIUpgrade>::GetInstance();
        ASSERT_NE(screen, nullptr);
        Restart();
    }
    // Counts the children that are switched on. The number of children alone says nothing about
    // the level, since unlit pips stay in the row as inactive objects.
    static int ActivePips(const Engine::Handle<Engine::GameObject>& content) {
        int n = 0;
        for (std::size_t i = 0; i < content->childCount(); ++i)
            n += content->Child(i)->activeSelf() ? 1 : 0;
        return n;
    }
    // Returns a reference into the live list, so a level written through it changes the real ship
    // data; tests then call UpdateStates to have the screen show it. A type that is not in the
    // list throws, which fails the test instead of handing back some other ship.
    ShipData& Ship(ShipType type) {
        for (ShipData& s : data->_shipData) {
            if (s._shipType == type) return s;
        }
        throw std::logic_error("no such ship");
    }
    UIUpgrade* screen = nullptr;
};

}  // namespace

TEST_F(UpgradeScreen, ShowsTheChosenShipWithItsLevelsAndPricesAndSwitchesShips) {
    EXPECT_EQ(screen->_shipName->text(), "TINKER");
    EXPECT_EQ(screen->_rankShip->text(), "C");
    EXPECT_EQ(screen->_descriptionShip->text(), Text("ship_tinker_info"));
    // Tinker has 4 bullets at upgrade level 0, so this label counts bullets and not levels bought.
    // Six upgrades fill it: 4 + 6 = 10.
    EXPECT_EQ(screen->_bulletInfo->text(), "4/10") << "the base bullets count";
    EXPECT_EQ(ActivePips(screen->_bulletContent), 4);
    EXPECT_EQ(screen->_damageInfo->text(), "0/20");
    // The price shown is for the next level: from level 0 the damage track asks 1 x 1000.
    EXPECT_EQ(screen->_costUpgradeDamage->text(), "1000");
    EXPECT_EQ(screen->_costUpradeBullet->text(), "5000");

    Press("UIUpgrade.OnClickShip", R"(, "arg": "Thunder")");
    EXPECT_EQ(screen->_shipChoiced, ShipType::Thunder);
    EXPECT_EQ(screen->_shipName->text(), "THUNDER");
    EXPECT_TRUE(screen->_spineThunder->activeSelf());
    EXPECT_FALSE(screen->_spineTinker->activeSelf());
    EXPECT_FALSE(screen->_spineHammer->activeSelf());
    EXPECT_EQ(screen->_bulletInfo->text(), "2/10");
    for (const UIShipContainer& ship : screen->_uiShipContainer) {
        // The chosen ship's button is full size and cannot be pressed again, while the others
        // shrink to 0.8 and stay pressable. Exactly one entry may be in the first state.
        const bool chosen = ship._shipType == ShipType::Thunder;
        EXPECT_EQ(ship._btnShip->interactable(), !chosen);
        EXPECT_FLOAT_EQ(ship._btnShip->gameObject().transform().localScale().x, chosen ? 1 : 0.8f);
    }
    screen->OnClickShip("Galleon");  // unknown: the ship shown stays
    EXPECT_EQ(screen->_shipChoiced, ShipType::Thunder);
    // One click comes from choosing Thunder and the other from the unknown name, so the handler
    // reports a click even when the ship does not change.
    EXPECT_EQ(Clicks().size(), 2u);
    EXPECT_EQ(Clicks()[0], (Click{Track::Category::dialog_upgrade_ship, 1, "choose ship"}));
}

TEST_F(UpgradeScreen, ExactlyTheCostBuysALevelAndOneCoinShortOffersTheShop) {
    Ship(ShipType::Tinker)._levelDamage = 9;
    screen->UpdateStates();
    data->_coin = 10000;  // level 9 -> 10 costs 10 x 1000
    Press("UIUpgrade.OnClikUpgradeDamage");
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(Ship(ShipType::Tinker)._levelDamage, 10);
    EXPECT_EQ(store->GetInt("levelDamageTinker"), 10) << "saved";
    EXPECT_EQ(store->GetInt("coin"), 0);
    EXPECT_EQ(screen->_damageInfo->text(), "10/20");
    EXPECT_EQ(ActivePips(screen->_damageContent), 10);
    // The label moves on with the level: 10 x 1000 was paid to reach level 10, and the next one
    // asks 11 x 1000.
    EXPECT_EQ(screen->_costUpgradeDamage->text(), "11000");
    // The payment is recorded in coins, but the gain counts levels, so it reads 1 whatever the
    // price was.
    EXPECT_EQ(Currency(), (Strings{"sink_coins 10000", "source_upgrade 1"}));
    const auto upgrades = tracking->Of("track_upgrade");
    ASSERT_EQ(upgrades.size(), 1u);
    EXPECT_EQ(upgrades[0]["upgrade_name"], "Power");
    EXPECT_EQ(upgrades[0]["ship"], "Tinker");
    EXPECT_EQ(upgrades[0]["level_upgrade"], 9) << "the level before the purchase";
    EXPECT_THAT(Played(), Contains("Audio/upgrade"));
    EXPECT_FALSE(DialogOpen());

    Restart();
    data->_coin = 4999;  // the bullet track's first level costs 5000
    Press("UIUpgrade.OnClickUpgradeBullet");
    EXPECT_EQ(data->_coin, 4999);
    EXPECT_EQ(Ship(ShipType::Tinker)._levelBullet, 0);
    EXPECT_EQ(DialogTitle(), NotEnough("coin!\n"));
    EXPECT_THAT(Conversions(), Contains("conversion_showed_dialog_not_enough_coin"));
    EXPECT_THAT(Played(), Contains("Audio/error"));
    EXPECT_THAT(tracking->Names(), Not(Contains("track_upgrade")));
    Press("UIConfirm.OnClickYes");
    // Asserted because the next line reaches into the shop. Answering yes to the dialog has to
    // open it on the coin tab, the currency that was missing.
    ASSERT_TRUE(UIBase<UIShop>::IsActived());
    EXPECT_TRUE(UIBase<UIShop>::GetInstance()->_tabCoin->activeSelf());
}

TEST_F(UpgradeScreen, ATrackAtItsLastLevelShowsMaxAndCannotBeBought) {
    Ship(ShipType::Tinker)._levelDamage = 20;
    // Level 6 is the last for Tinker's bullets, because its 4 base bullets take up part of the 10.
    // The damage track has no such base and runs to level 20.
    Ship(ShipType::Tinker)._levelBullet = 6;
    screen->UpdateStates();
    EXPECT_EQ(screen->_damageInfo->text(), "20/20");
    EXPECT_EQ(screen->_bulletInfo->text(), "10/10");
    EXPECT_EQ(screen->_costUpgradeDamage->text(), Text("upgrade_max"));
    EXPECT_EQ(Text("upgrade_max"), "Max");
    EXPECT_FALSE(screen->_btnUpgradeDamge->interactable());
    EXPECT_FALSE(screen->_btnUpgradeBullet->interactable());
    // Even when reached (a script, a stale button), a zero cost buys nothing.
    data->_coin = 50000;
    // The handlers are called directly because a disabled button would stop the press before it
    // reached them. With 50000 coins at hand a lack of money cannot be the reason that nothing is
    // bought.
    screen->OnClikUpgradeDamage();
    screen->OnClickUpgradeBullet();
    EXPECT_EQ(data->_coin, 50000);
    EXPECT_EQ(Ship(ShipType::Tinker)._levelDamage, 20);
    EXPECT_EQ(Ship(ShipType::Tinker)._levelBullet, 6);
    EXPECT_FALSE(DialogOpen());
    EXPECT_THAT(tracking->Names(), Not(Contains("track_upgrade")));
}

// ---- unlock and booster purchase popups -------------------------------------------------

TEST_F(ShopScreens, AShipUnlocksOnlyWhenTheCoinsExceedItsPrice) {
    struct Case {
        int coins;
        bool unlocked;
        int left;
    };
    // The price must be exceeded, not just met: 6000 coins are refused and stay 6000, while 6001
    // buy the ship and leave 1. The upgrade screen and the coin packs differ, as there the exact
    // price is enough. The refusal has to run first, since a success leaves Thunder unlocked for
    // the rest of the test.
    for (const Case& c : {Case{6000, false, 6000}, Case{6001, true, 1}}) {
        SCOPED_TRACE(c.coins);
        Restart();
        data->_coin = c.coins;
        int claimed = 0;
        UIUnlock* unlock = UIBase<UIUnlock>::GetInstance();
        ASSERT_NE(unlock, nullptr);
        unlock->ShipType(ShipType::Thunder);
        unlock->Price(6000);
        // Counts calls to show that the callback fires once on a purchase and not at all on a
        // refusal, although the popup closes in both cases.
        unlock->claimCallBack = [&] { ++claimed; };
        // The popup is given its ship, price and callback before this frame runs, and its icon and
        // labels are read only afterwards.
        Frame();
        EXPECT_EQ(unlock->imageIcon->sprite(), "Sprites/UI/Booster/Icon_Thunder");
        EXPECT_TRUE(Engine::Resources::FindFile(unlock->imageIcon->sprite(), {".svg"}));
        EXPECT_EQ(unlock->textPrice->text(), "6000");
        EXPECT_EQ(unlock->textAmount->text(), "x1");
        EXPECT_EQ(unlock->textQuestion->text(), Text("unlock_question"));
        Press("UIUnlock.OnClaim");
        EXPECT_EQ(data->_coin, c.left);
        EXPECT_EQ(data->GetShipData(ShipType::Thunder)._lockShip, !c.unlocked);
        EXPECT_EQ(claimed, c.unlocked ? 1 : 0);
        EXPECT_EQ(UIBase<UIUnlock>::IsActived(), false) << "one attempt, then it goes";
        EXPECT_EQ(DialogOpen(), !c.unlocked);
        if (c.unlocked) {
            // The fallback of 1 means locked, so a missing entry fails the check. Only a 0 that
            // was really saved passes.
            EXPECT_EQ(store->GetInt("lockThunder", 1), 0);
            // An unlock records just the payment, with no matching gain event, unlike the upgrades
            // and booster purchases.
            EXPECT_EQ(Currency(), (Strings{"sink_coins 6000"}));
        } else {
            EXPECT_EQ(DialogTitle(), NotEnough("coins\n"));
            EXPECT_THAT(Conversions(), Contains("conversion_showed_dialog_not_enough_coin"));
            Press("UIConfirm.OnClickNo");
        }
        Frame();
    }
    EXPECT_TRUE(Clicks().empty()) << "the popup's buttons report no clicks";
}

TEST_F(ShopScreens, BoostersAreBoughtByOneOrTenOnlyWhenTheCoinsExceedThePrice) {
    struct Case {
        const char* handler;
        int coins;
        int bought;
        int left;
    };
    // The handler, the coins held, the boosters gained and the coins left. With an amount of 2 at
    // a price of 500, one pack gives 2 boosters and ten packs give 20 for 5000. As with the
    // unlock, the exact price is refused and one coin more goes through.
    const Case cases[] = {{"UIBuyItem.OnClickBuyOne", 500, 0, 500},
                          {"UIBuyItem.OnClickBuyOne", 501, 2, 1},
                          {"UIBuyItem.OnClickBuyTen", 5000, 0, 5000},
                          {"UIBuyItem.OnClickBuyTen", 5001, 20, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.handler) + " " + std::to_string(c.coins));
        Restart();
        data->_coin = c.coins;
        data->_boosterAmount[Booster::BoosterBom] = 3;
        UIBuyItem* buy = UIBase<UIBuyItem>::GetInstance();
        ASSERT_NE(buy, nullptr);
        buy->Booster(Booster::BoosterBullet);
        buy->Booster(Booster::BoosterBom);  // set again: one title, the bomb's
        buy->Amount(2);
        buy->Price(500);
        Frame();
        // Each booster set puts a title object under the top bar, so a single child shows that the
        // second call replaced the first title. The assert also keeps the index below in range.
        ASSERT_EQ(buy->bgTop->childCount(), 1u);
        EXPECT_EQ(buy->bgTop->Child(0)->name(), "bomb");
        EXPECT_EQ(buy->imageIcon->sprite(), "Sprites/UI/Rewards/bomb");
        EXPECT_EQ(buy->textDescription->text(), Text("item_info_bomb"));
        EXPECT_EQ(buy->textAmount->text(), "x2");
        EXPECT_EQ(buy->textBuyOne->text(), "Buy 1 for 500");
        EXPECT_EQ(buy->textBuyTen->text(), "Buy 10 for 5000");
        Press(c.handler);
        EXPECT_EQ(data->_coin, c.left);
        EXPECT_EQ(data->_boosterAmount[Booster::BoosterBom], 3 + c.bought);
        EXPECT_FALSE(UIBase<UIBuyItem>::IsActived());
        if (c.bought) {
            // Turns boosters back into packs, because the events use different units. For the
            // ten-pack case 20 / 2 = 10, so the currency events say 10 x 500 = 5000 coins and 10
            // packs, while the booster event carries all 20.
            const int packs = c.bought / 2;
            EXPECT_EQ(store->GetInt("BoosterBom"), 3 + c.bought);
            EXPECT_EQ(Currency(), (Strings{"sink_coins " + std::to_string(500 * packs),
                                           "source_booster " + std::to_string(packs)}));
            EXPECT_EQ(tracking->Of("track_booster")[0]["value"], c.bought);
            EXPECT_THAT(Conversions(), Contains("conversion_buy_booster_bomb"));
            EXPECT_THAT(Played(), Contains("Audio/buy"));
        } else {
            EXPECT_EQ(DialogTitle(), NotEnough("coins\n"));
            Press("UIConfirm.OnClickYes");
            EXPECT_TRUE(UIBase<UIShop>::IsActived()) << "to the shop's coin tab";
            // Hides the shop again, so that the next refused case has to open it anew to pass its
            // check.
            UIBase<UIShop>::GetInstance()->gameObject().SetActive(false);
        }
        Frame();
    }
}
