#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/TempFolder.h"
#include "engine/content/Scenes.h"
#include "engine/core/Log.h"
#include "engine/store/PrefStore.h"
#include "framework/RemoteConfig/EditorRemoteConfigManager.h"
#include "framework/Scenes/SceneManager.h"
#include "game/rewards/ManagerGift.h"
#include "game/screens/ScreenFixture.h"
#include "game/screens/common/UIConfirm.h"
#include "game/screens/home/UIHome.h"
#include "game/screens/home/UILevel.h"
#include "game/screens/home/UIPlay.h"
#include "game/screens/intro/UIIntroScreen.h"
#include "game/screens/rewards/UIDailyGift.h"
#include "game/screens/rewards/UIGift.h"
#include "game/screens/settings/UIRating.h"
#include "game/screens/shop/UIBuyItem.h"
#include "game/screens/shop/UIUnlock.h"

using namespace App;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace ScreenTest {

// The fake policy, with rewarded interstitials answering as its videos do.
class MenuAds : public FakeAds {
public:
    int interstitialsAsked = 0;
    Engine::Task<bool> ShowRewardedInterstitial(Track::Category) override {
        ++interstitialsAsked;
        return Engine::FromResult(rewarded);
    }
};

}  // namespace ScreenTest

template <>
struct Halvorin::Implements<ScreenTest::MenuAds> : Interfaces<ScreenTest::FakeAds> {};

namespace {

// The menu scenes over a preference store, the scene manager and a remote "new_booster".
class Menus : public ScreenTest::ScreenFixture {
protected:
    TempFolder folder{"velmora-menus"};
    std::unique_ptr<Engine::PrefStore> store;
    std::unique_ptr<Engine::LogCapture> logged;
    std::shared_ptr<ScreenTest::MenuAds> menuAds = std::make_shared<ScreenTest::MenuAds>();

    void BeforeManagers() override {
        store = std::make_unique<Engine::PrefStore>(folder.string());
        Engine::PrefStore::SetCurrent(store.get());
        Halvorin::ServiceLocator::Instance().Provide(std::make_shared<Halvorin::SceneManager>());
        Halvorin::ServiceLocator::Instance().Provide(menuAds);
        NewBooster("1");
        logged = std::make_unique<Engine::LogCapture>();
    }
    void TearDown() override {
        world.reset();
        Engine::AsyncLoop::Reset();
        logged.reset();
        Engine::PrefStore::SetCurrent(nullptr);
        store.reset();
        ScreenFixture::TearDown();
    }

    static void NewBooster(const std::string& value) {
        Halvorin::ServiceLocator::Instance().Provide(
            std::make_shared<Halvorin::EditorRemoteConfigManager>(
                Halvorin::RemoteConfigDefaults{{"new_booster", value},
                                               {"reward_interstitial_data", std::string("{}")},
                                               {"gift_config_v2", std::string("{}")}}));
    }

    template <class T>
    T* Load(const char* scene) {
        EXPECT_TRUE(Engine::Scenes::LoadScene(scene));
        Frame();
        T* screen = world->FindObjectOfType<T>();
        EXPECT_NE(screen, nullptr) << scene;
        return screen;
    }
    UIPlay* Play(int level, int unlocked = 0) {
        data->_currentLevel = level;
        data->_levelUnlocked = std::max(level, unlocked);
        return Load<UIPlay>("PlayScene");
    }
    int Owned(Booster booster) const { return ScreenHandler::Owned(*data, booster); }
    int Saved(Booster booster) const {
        return store->GetInt(std::string(BoosterName(booster)), -1);
    }
    bool Shown(const Engine::Handle<Engine::GameObject>& o) const { return o && o->activeSelf(); }
    std::string Message() const {
        if (!UIBase<UIConfirm>::IsActived()) return "";
        return UIBase<UIConfirm>::GetInstance()->_title->text();
    }
    static std::string Arg(Booster b) {
        return R"(, "arg": ")" + std::string(BoosterName(b)) + "\"";
    }
};

}  // namespace

// The map: levels 1-10 are the view's page 0 whatever order the pages are listed in, and the
// view opens on the page of the current level, the last one past the last level.
TEST_F(Menus, TheMapOpensOnThePageThatHoldsTheCurrentLevel) {
    struct Case {
        int current;
        int page;
    };
    for (const Case c :
         {Case{1, 0}, Case{10, 0}, Case{11, 1}, Case{20, 1}, Case{30, 2}, Case{31, 2}}) {
        SCOPED_TRACE(c.current);
        data->_currentLevel = c.current;
        data->_levelUnlocked = std::min(c.current, 30);
        UILevel* map = Load<UILevel>("LevelScene");
        ASSERT_NE(map, nullptr);
        Engine::ScrollSnap* view = map->levelScrollSnap.Get();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->StartingScreen(), c.page);
        EXPECT_EQ(view->CurrentPage(), c.page);
        // The page shown holds the current level's button.
        Engine::GameObject* shown = view->content()->gameObject().Child(c.page);
        std::vector<int> levels;
        for (std::size_t i = 0; i < shown->childCount(); ++i)
            levels.push_back(shown->Child(i)->GetComponent<UILevelItem>()->Level());
        EXPECT_EQ(levels.front(), 10 * c.page + 1);
        EXPECT_EQ(levels.back(), 10 * c.page + 10);
    }
}

TEST_F(Menus, TheFirstListedOfThreePagesHoldsTheHighestLevelsAndItemsAreInLevelOrder) {
    UILevel* map = Load<UILevel>("LevelScene");
    ASSERT_EQ(map->levelPages.size(), 3u);
    EXPECT_EQ(map->levelPages[0]->Child(0)->GetComponent<UILevelItem>()->Level(), 21);
    EXPECT_EQ(map->levelPages[2]->Child(9)->GetComponent<UILevelItem>()->Level(), 10);
    ASSERT_EQ(map->levelItems.size(), 30u);
    for (int i = 0; i < 30; ++i)
        EXPECT_EQ(map->levelItems[i]->Level(), i + 1);
}

TEST_F(Menus, LevelButtonsShowLocksTheCurrentLevelAndBestStars) {
    data->_currentLevel = 3;
    data->_levelUnlocked = 4;
    data->_allStar.stars = {{1, {3}}, {2, {1}}, {4, {2}}};
    UILevel* map = Load<UILevel>("LevelScene");
    struct Case {
        int level;
        bool locked, current;
        int stars;
    };
    for (const Case c :
         {Case{1, false, false, 3}, Case{2, false, false, 1}, Case{3, false, true, 0},
          Case{4, false, false, 2}, Case{5, true, false, 0}}) {
        SCOPED_TRACE(c.level);
        UILevelItem* item = map->levelItems[c.level - 1].Get();
        EXPECT_EQ(item->levelText->text(), std::to_string(c.level));
        EXPECT_EQ(item->isLock, c.locked);
        EXPECT_EQ(item->backgroundLock->gameObject().activeSelf(), c.locked);
        EXPECT_EQ(item->backgroundCurrent->gameObject().activeSelf(), c.current);
        EXPECT_EQ(item->backgroundLight->gameObject().activeSelf(), c.current);
        EXPECT_EQ(item->starLayer->activeSelf(), !c.locked);
        int on = 0;
        for (const auto& s : item->starOns)
            on += s->activeSelf();
        EXPECT_EQ(on, c.stars);
    }
    // A locked level does nothing at all; an open one leads to its pre-level screen.
    map->levelItems[4]->OnClickPlay();
    EXPECT_EQ(data->_currentLevel, 3);
    EXPECT_THAT(Clicks(), IsEmpty());
    map->levelItems[1]->OnClickPlay();
    EXPECT_EQ(data->_currentLevel, 2);
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "PlayScene");
    EXPECT_EQ(world->FindObjectOfType<UIPlay>()->_txtLevel->text(), "LEVEL 2");
}

// Below level 9 the run's ship is the Hammer whatever was saved; the other two can be chosen
// from level 8, though the screen forces the Hammer again each time it opens.
TEST_F(Menus, ShipsAreLockedBeforeLevelEightAndTheHammerIsForcedBeforeLevelNine) {
    for (auto& ship : data->_shipData)
        ship._lockShip = false;
    struct Case {
        int level;
        bool locked;
        ShipType opened;
    };
    for (const Case c : {Case{1, true, ShipType::Hammer}, Case{7, true, ShipType::Hammer},
                         Case{8, false, ShipType::Hammer}, Case{9, false, ShipType::Thunder}}) {
        SCOPED_TRACE(c.level);
        data->_shipSelected = ShipType::Thunder;
        UIPlay* play = Play(c.level);
        EXPECT_EQ(data->_shipSelected, c.opened);
        EXPECT_EQ(play->lockTinker, c.locked);
        EXPECT_EQ(play->lockThunder, c.locked);
        EXPECT_EQ(Shown(play->btnTinkerLock), c.locked);
        EXPECT_EQ(Shown(play->btnThuderLock), c.locked);
        EXPECT_FALSE(Shown(play->btnHammerLock));
        play->OnClickSelectShip("Tinker");
        EXPECT_EQ(data->_shipSelected, c.locked ? c.opened : ShipType::Tinker);
        // The selected ship's button is the one that cannot be pressed.
        for (const UIShipContainer& ship : play->_uiShipContainer)
            EXPECT_EQ(ship._btnShip->interactable(), ship._shipType != data->_shipSelected);
        play->OnClickSelectShip("Hammer");
        EXPECT_EQ(data->_shipSelected, ShipType::Hammer);
    }
}

TEST_F(Menus, AShipNotYetBoughtOpensTheUnlockOfferAndStaysUnselected) {
    UIPlay* play = Play(9);
    data->_shipSelected = ShipType::Hammer;
    play->OnClickSelectShip("Thunder");
    EXPECT_EQ(data->_shipSelected, ShipType::Hammer);
    ASSERT_TRUE(UIBase<UIUnlock>::IsActived());
    EXPECT_EQ(UIBase<UIUnlock>::GetInstance()->ShipType(), ShipType::Thunder);
}

TEST_F(Menus, EachBoosterUnlocksAtItsLevel) {
    const std::vector<std::pair<Booster, int>> unlockAt = {
        {Booster::BoosterBullet, 2}, {Booster::BoosterSuper, 3},  {Booster::BoosterHeart, 4},
        {Booster::BoosterBom, 5},    {Booster::BoosterShield, 6}, {Booster::BoosterSlow, 7}};
    for (int level = 1; level <= 9; ++level) {
        SCOPED_TRACE(level);
        UIPlay* play = Play(level);
        for (const auto& [booster, from] : unlockAt) {
            EXPECT_EQ(play->IsLocked(booster), level < from) << BoosterName(booster);
            // The lock overlay of each booster cell follows its lock.
            const std::string lock =
                "Panel/Boosters/" + std::string(BoosterName(booster)) + "/Lock";
            EXPECT_EQ(Engine::FindByPath(play->gameObject(), lock)->activeSelf(), level < from)
                << BoosterName(booster);
        }
    }
}

// Arming takes one from the owned count at once; disarming, the map, the dim and the back key
// give back exactly what was armed on this visit, and a tap that was not an arming mints none.
TEST_F(Menus, ArmedBoostersAreGivenBackUnlessTheLevelStarts) {
    data->_boosterAmount[Booster::BoosterBullet] = 2;
    data->_boosterAmount[Booster::BoosterSuper] = 1;
    UIPlay* play = Play(5);
    Press("UIPlay.OnClickActiveBooster", Arg(Booster::BoosterBullet).c_str());
    Press("UIPlay.OnClickActiveBooster", Arg(Booster::BoosterSuper).c_str());
    EXPECT_EQ(Owned(Booster::BoosterBullet), 1);
    EXPECT_EQ(Saved(Booster::BoosterBullet), 1);
    EXPECT_TRUE(data->_boosterState[Booster::BoosterBullet]);
    EXPECT_TRUE(data->_isSuper);
    // Armed: the "active" face is the one shown, with the count left.
    const ButtonBoosterPlay& bullet = play->_buttonBoosters[0];
    ASSERT_EQ(bullet.booster, Booster::BoosterBullet);
    EXPECT_TRUE(bullet.active->gameObject().activeSelf());
    EXPECT_FALSE(bullet.inactive->gameObject().activeSelf());
    EXPECT_EQ(Engine::FindByPath(bullet.active->gameObject(), "TextAmount")
                  ->GetComponent<Engine::Text>()
                  ->text(),
              "x1");
    // Tapping again an armed booster's arming does nothing more.
    play->OnClickActiveBooster("BoosterBullet");
    EXPECT_EQ(Owned(Booster::BoosterBullet), 1);

    Press("UIPlay.OnClickUnActiveBooster", Arg(Booster::BoosterBullet).c_str());
    EXPECT_EQ(Owned(Booster::BoosterBullet), 2);
    EXPECT_FALSE(data->_boosterState[Booster::BoosterBullet]);
    play->OnClickUnActiveBooster("BoosterBullet");  // no longer armed
    play->OnClickUnActiveBooster("BoosterBom");     // never armed
    EXPECT_EQ(Owned(Booster::BoosterBullet), 2);
    EXPECT_EQ(Owned(Booster::BoosterBom), 0);

    // Leaving for the map gives back the super still armed, saved.
    Press("UIPlay.OnClickMap");
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "LevelScene");
    EXPECT_EQ(Owned(Booster::BoosterSuper), 1);
    EXPECT_EQ(Saved(Booster::BoosterSuper), 1);
    EXPECT_FALSE(data->_isSuper);

    // The back key and the dim do the same.
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "back key" : "dim");
        Play(5);
        Press("UIPlay.OnClickActiveBooster", Arg(Booster::BoosterSuper).c_str());
        EXPECT_EQ(Owned(Booster::BoosterSuper), 0);
        if (back) {
            Engine::Input::SetBackKey(true);
            Frame();
            Engine::Input::SetBackKey(false);
        } else {
            world->FindObjectOfType<UIPlay>()->OnClickDim();
        }
        Seconds(0.3);
        EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "LevelScene");
        EXPECT_EQ(Owned(Booster::BoosterSuper), 1);
    }
}

TEST_F(Menus, BoostersArmedForALevelThatStartsAreSpent) {
    data->_boosterAmount[Booster::BoosterShield] = 1;
    data->_rewardedInterstitialData.BoosterTypes.clear();  // no offer before the level
    Play(6);
    Press("UIPlay.OnClickActiveBooster", Arg(Booster::BoosterShield).c_str());
    Press("UIPlay.OnClickPlay");
    Seconds(0.3);
    EXPECT_EQ(data->_sceneName, "Level6");
    EXPECT_EQ(Owned(Booster::BoosterShield), 0);
    EXPECT_TRUE(data->_boosterState[Booster::BoosterShield]) << "armed for the battle";
    EXPECT_EQ(tracking->Of("track_booster").size(), 1u);
    EXPECT_EQ(tracking->Of("track_play")[0]["level_result"], "level_start");
}

// The older flow ("new_booster" not "1") arms nothing here: an owned booster's tap changes
// nothing, and one the player has none of offers the purchase at 500.
TEST_F(Menus, WithTheOlderBoosterFlowNothingIsArmedBeforeTheLevel) {
    NewBooster("0");
    data->_boosterAmount[Booster::BoosterBullet] = 3;
    UIPlay* play = Play(7);
    store->SetInt("BoosterBullet", 7);  // a save would write 3 over it
    play->OnClickActiveBooster("BoosterBullet");
    EXPECT_EQ(Owned(Booster::BoosterBullet), 3);
    EXPECT_FALSE(play->IsArmed(Booster::BoosterBullet));
    EXPECT_EQ(Saved(Booster::BoosterBullet), 7) << "nothing saved";
    play->OnClickActiveBooster("BoosterSlow");
    EXPECT_FALSE(data->_slowing);
    ASSERT_TRUE(UIBase<UIBuyItem>::IsActived());
    UIBase<UIBuyItem>::GetInstance()->Hide();
    Frame();
    EXPECT_EQ(Message(), "");

    // The newer flow asks whether to buy more in the shop instead.
    NewBooster("1");
    play = Play(7);
    play->OnClickActiveBooster("BoosterSlow");
    EXPECT_EQ(Message(), "Out of BoosterSlow!\nBuy more?");
    EXPECT_FALSE(data->_slowing);
}

TEST_F(Menus, ALevelWithoutASceneShowsTheOutOfLevelDialogAndStaysPut) {
    UIPlay* play = Play(31, 30);
    EXPECT_EQ(play->_txtLevel->text(), "LEVEL 31");
    EXPECT_EQ(play->_txtReward->text(), "") << "no reward read past the table";
    Press("UIPlay.OnClickPlay");
    EXPECT_EQ(Message(), ScreenHandler::Text("OutOfLevel"));
    EXPECT_TRUE(play->gameObject().activeSelf());
    EXPECT_TRUE(data->_sceneName.empty());
    Press("UIConfirm.OnClickOk");
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "PlayScene");
    // A level of the table shows its reward.
    EXPECT_EQ(Play(3)->_txtReward->text(), std::to_string(data->_allData.rewards[2].amount));
}

// With an offer table the intro screen comes before the level; its booster is armed for the
// run once the video was watched, and the level starts however it ended.
TEST_F(Menus, TheOfferBeforeALevelArmsItsBoosterWhenWatchedAndTheLevelStartsEitherWay) {
    data->_rewardedInterstitialData.BoosterTypes = {{Booster::BoosterSlow, {2, 100}}};
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched);
        menuAds->rewarded = watched;
        data->_boosterAmount[Booster::BoosterSlow] = 0;
        data->_sceneName.clear();
        Play(4);
        Press("UIPlay.OnClickPlay");
        ASSERT_TRUE(UIBase<UIIntroScreen>::IsActived());
        EXPECT_TRUE(data->_sceneName.empty()) << "waits for the offer";
        Seconds(6);
        EXPECT_EQ(menuAds->interstitialsAsked, watched ? 1 : 2);
        EXPECT_EQ(data->_sceneName, "Level4");
        EXPECT_EQ(data->_slowing, watched);
        EXPECT_EQ(Owned(Booster::BoosterSlow), watched ? 1 : 0) << "two granted, one armed";
    }
}

// Two seconds after Home opens: the rating popup exactly at the second start of a player who
// has not finished with it, then the login gift once it closes; otherwise the login gift alone.
TEST_F(Menus, HomeOffersTheRatingOnlyAtTheSecondStartThenTheLoginGift) {
    ManagerGift* gift = ManagerGift::Instance();
    ASSERT_NE(gift, nullptr);
    gift->SessionCanShow(gift->config.sessionCanShow);
    struct Case {
        int count, active;
        bool rating;
    };
    for (const Case c :
         {Case{1, 0, false}, Case{2, 0, true}, Case{3, 0, false}, Case{2, 1, false}}) {
        SCOPED_TRACE(c.count * 10 + c.active);
        data->_rateCount = c.count;
        data->_rateActive = c.active;
        logged->Clear();
        Load<UIHome>("Home");
        Seconds(1.9);
        EXPECT_FALSE(UIBase<UIGift>::IsActived());
        Seconds(0.2);
        EXPECT_EQ(UIBase<UIRating>::IsActived(), c.rating);
        if (UIBase<UIRating>::IsActived()) {
            EXPECT_FALSE(UIBase<UIGift>::IsActived()) << "the login gift waits for the rating";
            UIBase<UIRating>::GetInstance()->Hide();
            Frame();
        }
        EXPECT_TRUE(UIBase<UIGift>::IsActived());
        world->Destroy(&UIBase<UIGift>::GetInstance()->gameObject());
        Frame();
    }
}

TEST_F(Menus, HomeVideoCoinsAreGrantedOnlyForAWatchedVideoAndSaved) {
    Load<UIHome>("Home");
    data->_coin = 40;
    menuAds->rewarded = false;
    Press("UIHome.OnClickVideoReward");
    Frame();
    EXPECT_EQ(data->_coin, 40);
    EXPECT_EQ(Message(), "");
    menuAds->rewarded = true;
    Press("UIHome.OnClickVideoReward");
    Frame();
    EXPECT_EQ(data->_coin, 1040);
    EXPECT_EQ(store->GetInt("coin", -1), 1040) << "saved at once";
    EXPECT_EQ(Message(), "You got 1000 coin!");
    EXPECT_THAT(menuAds->videos,
                ElementsAre(Track::Category::scene_menu, Track::Category::scene_menu));
}

// The red dots follow what each timed reward can give, a second after Home opens and again
// each time one of its boards closes.
TEST_F(Menus, HomeRedDotsFollowTheTimedRewardsAndRefreshWhenABoardCloses) {
    UIHome* home = Load<UIHome>("Home");
    EXPECT_FALSE(Shown(home->_redDailyGift));
    Seconds(1.1);
    EXPECT_TRUE(Shown(home->_redDailyGift)) << "today's gift is waiting";
    EXPECT_TRUE(Shown(home->_redLuckyWheel)) << "the free turn is waiting";
    Press("UIHome.OnClickDailyGift");
    ASSERT_TRUE(UIBase<UIDailyGift>::IsActived());
    Press("UIDailyGiftItem.OnClick");
    Press("UIDailyGiftInfo.OnClickClaim");
    Press("UIConfirm.OnClickOk");
    UIBase<UIDailyGift>::GetInstance()->Hide();
    Frame();
    EXPECT_FALSE(Shown(home->_redDailyGift)) << "collected";
}

TEST_F(Menus, HomePlayLeadsToTheMap) {
    Load<UIHome>("Home");
    EXPECT_EQ(data->_gameState, GameState::Home);
    Press("UIHome.OnClickPlay");
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "LevelScene");
    EXPECT_TRUE(data->_isLose);
    Press("UILevel.OnClickHome");
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Home");
}

// The daily and hourly buttons pulse in width (1.1 at 0.4 s, back at 0.8 s), the wheel turns
// once every 5 s (within a frame or two of the scene's start).
TEST_F(Menus, HomeGiftButtonsPulseAndTheWheelTurns) {
    UIHome* home = Load<UIHome>("Home");
    Seconds(0.4);
    for (auto* effect : {&home->_effectDailyGift, &home->_effectHourlyGift}) {
        EXPECT_NEAR((*effect)->transform().localScale().x, 1.1f, 0.01f);
        EXPECT_FLOAT_EQ((*effect)->transform().localScale().y, 1.0f);
    }
    EXPECT_NEAR(home->_effectLuckyWheel->transform().localRotation(), 360 * 0.4f / 5, 2.5f);
    Seconds(0.4);
    EXPECT_NEAR(home->_effectDailyGift->transform().localScale().x, 1.0f, 0.01f);
    Seconds(2.2);
    EXPECT_NEAR(std::fmod(home->_effectLuckyWheel->transform().localRotation(), 360.0f), 216, 2.5f);
    EXPECT_EQ(home->_sequences.size(), 4u);
}
