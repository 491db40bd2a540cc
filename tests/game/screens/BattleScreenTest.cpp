/*
 * Runs the battle screen with its pause, revive and result paths, driving it through pointer and
 * key input, event-bus messages and direct calls of its click handlers. The tests set the state in
 * ManagerData or on the screen, let frames or seconds pass, then check game state, time scale,
 * saved values and the recorded advertisements, tracking and events. Game state, the touching flag
 * and the time scale are separate values that have to change together, so several tests check them
 * side by side. Input takes effect only when a frame runs after it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Scenes.h"
#include "engine/platform/Input.h"
#include "game/battle/player/Player.h"
#include "game/progress/ShipData.h"
#include "game/screens/BattleScreenFixture.h"
#include "game/screens/battle/UIRevive.h"
#include "game/screens/settings/UIPause.h"

using namespace App;
using ScreenTest::BattleScreenFixture;
using ::testing::ElementsAre;

namespace {

using BattleScreen = BattleScreenFixture;

// Where the finger is when the tested frame runs; OnButton means the centre of the shield booster.
enum class Finger { Lifted, OnPlayArea, OnButton };

}  // namespace

// The hold-to-play rule, from every state the battle can be in.
TEST_F(BattleScreen, HoldToPlayResumesOnATouchOfThePlayAreaAndPausesWhenTheFingerLifts) {
    // The ship's fly-in would set Playing on its own: it is left out of this.
    world->Destroy(&Player::Instance()->gameObject());
    Frame();
    const Engine::Vec2 play{540, 1000};
    const Engine::Vec2 button = Centre(*HudPart("Boosters/Shield"));
    struct Case {
        GameState state;
        bool touching;
        Finger finger;
        GameState after;
        bool touchingAfter;
        float timeScaleAfter;
    };
    // The columns are state, touching flag and finger before the frame, then state, touching flag
    // and time scale after it. In the second row a battle in play whose finger has lifted becomes
    // Paused with time scale 0; in the fourth, a finger on a button does not count as touching,
    // and play goes on.
    const Case cases[] = {
        {GameState::Playing, false, Finger::OnPlayArea, GameState::Playing, true, 1},
        {GameState::Playing, true, Finger::Lifted, GameState::Paused, false, 0},
        {GameState::Playing, true, Finger::OnPlayArea, GameState::Playing, true, 1},
        {GameState::Playing, false, Finger::OnButton, GameState::Playing, false, 1},
        {GameState::Introduce, false, Finger::OnPlayArea, GameState::Playing, true, 1},
        {GameState::Paused, false, Finger::OnPlayArea, GameState::Playing, true, 1},
        // A booster pressed while paused does not resume the battle.
        {GameState::Paused, false, Finger::OnButton, GameState::Paused, false, 0},
        {GameState::Paused, false, Finger::Lifted, GameState::Paused, false, 0},
        // A touch never brings a won or ended level back.
        {GameState::Won, false, Finger::OnPlayArea, GameState::Won, false, 1},
        {GameState::Ending, false, Finger::OnPlayArea, GameState::Ending, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(GameStateName(c.state)) + (c.touching ? " touching" : ""));
        // Lifted away from any button, so that nothing is clicked on the way.
        Engine::Input::PointerMove(play);
        // The release and its frame come before the case's values are set. That frame applies the
        // hold-to-play rule to what the previous case left behind and could pause the battle,
        // which would overwrite values set earlier.
        Engine::Input::PointerUp(play);
        Frame();
        // Hidden by hand, so that finding it visible later proves that this frame showed it. It
        // appears only on the change from Playing to Paused; the cases that begin paused keep it
        // hidden.
        HudPart("HoldToPlay")->SetActive(false);
        data->_gameState = c.state;
        data->_touching = c.touching;
        // The time scale must match the starting state, as cases that change nothing expect to
        // find it untouched: 0 for Paused, 1 for the others.
        world->time().timeScale = c.state == GameState::Paused ? 0 : 1;
        if (c.finger != Finger::Lifted)
            Engine::Input::PointerDown(c.finger == Finger::OnButton ? button : play);
        Frame();
        EXPECT_EQ(data->_gameState, c.after);
        EXPECT_EQ(data->_touching, c.touchingAfter);
        EXPECT_EQ(TimeScale(), c.timeScaleAfter);
        EXPECT_EQ(HudPart("HoldToPlay")->activeSelf(),
                  c.after == GameState::Paused && c.state == GameState::Playing);
    }
    // The last case leaves the finger down, and the input is reached through static calls, so it
    // is released here.
    Engine::Input::PointerUp(play);
}

TEST_F(BattleScreen, TheBackKeyOpensThePauseOnceWhenPressedNotOnEveryFrameItIsHeld) {
    data->_gameState = GameState::Playing;
    // The key stays down for three frames. Reacting to the held key and not to the press would
    // show up as more than one "pause" click or PauseGame event.
    Engine::Input::SetBackKey(true);
    Frame(3);
    Engine::Input::SetBackKey(false);
    Frame();
    ASSERT_TRUE(UIBase<UISettings>::IsActived());
    EXPECT_NE(dynamic_cast<UIPause*>(UIBase<UISettings>::GetInstance()), nullptr);
    EXPECT_EQ(data->_gameState, GameState::Paused);
    EXPECT_EQ(TimeScale(), 0);
    EXPECT_EQ(Clicks(), (std::vector<Click>{{Track::Category::scene_playing, 1, "pause"}}));
    EXPECT_EQ(Count("PauseGame"), 1);
}

TEST_F(BattleScreen, ThePausePopupRestoresTheStateAndRunsTheTimeOnlyWithAFingerDown) {
    for (const bool touching : {true, false}) {
        SCOPED_TRACE(touching ? "finger down" : "finger up");
        data->_gameState = GameState::Playing;
        data->_touching = touching;
        world->time().timeScale = 1;
        hud->OnClickPause();
        EXPECT_EQ(TimeScale(), 0);
        // The popup is registered under its base UISettings, hence the cast. No frame is requested
        // between pausing and resuming, so the restored state and time scale come from the popup
        // and not from the hold-to-play rule.
        static_cast<UIPause*>(UIBase<UISettings>::GetInstance())->OnClickResume();
        EXPECT_FALSE(UIBase<UISettings>::IsActived());
        EXPECT_EQ(data->_gameState, GameState::Playing) << "the state from before";
        EXPECT_EQ(TimeScale(), touching ? 1 : 0) << "frozen until the next touch";
    }
    EXPECT_EQ(Count("ResumeGame"), 2);
}

TEST_F(BattleScreen, MainMenuFromThePauseShowsTheInterstitialThenGoesHomeWithTimeRunning) {
    data->_gameState = GameState::Playing;
    hud->OnClickPause();
    Frame();
    Press("UIPause.OnClickMainMenu");
    Seconds(0.5);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Home");
    // The pause had set the time scale to 0; leaving it there would carry the freeze into the home
    // scene.
    EXPECT_EQ(TimeScale(), 1);
    EXPECT_EQ(data->_gameState, GameState::Home);
    EXPECT_THAT(ads->endGame, ElementsAre(Track::Category::dialog_level_fail));
    const auto plays = tracking->Of("track_play");
    // Exactly one report: leaving through the pause counts as quitting the level, and no second
    // result may be sent for the same play.
    ASSERT_EQ(plays.size(), 1u);
    EXPECT_EQ(plays[0]["category"], "dialog_pause");
    EXPECT_EQ(plays[0]["level_result"], "level_quit");
}

TEST_F(BattleScreen, StarsOfALevelAndTheBestKeptPerLevel) {
    struct Case {
        bool won, enemyLive, died;
        int stars;
    };
    // Winning, leaving no enemy alive and not dying give one star each. Won with an enemy left and
    // a death is 1 + 0 + 0 = 1; lost with no enemy left but a death is 0 + 1 + 0 = 1.
    for (const Case& c :
         {Case{true, false, false, 3}, Case{true, false, true, 2}, Case{true, true, false, 2},
          Case{true, true, true, 1}, Case{false, false, true, 1}, Case{false, true, true, 0}})
        EXPECT_EQ(UIGamePlay::StarsOf(c.won, c.enemyLive, c.died), c.stars)
            << c.won << c.enemyLive << c.died;

    data->_currentLevel = 4;
    // The level number is used directly as the index, and the stored value is the larger of the
    // old and the new: a run with 1 star leaves 2, a run with 3 replaces it. earnStar holds the
    // result of the latest run either way.
    data->_allStar.stars[4].star = 2;
    hud->_isDie = true;
    hud->ShowPopupDefeat();
    EXPECT_EQ(data->earnStar, 1);
    EXPECT_TRUE(data->_isLose);
    EXPECT_EQ(data->_allStar.stars[4].star, 2) << "a worse run keeps the best";
    hud->_isDie = false;
    hud->ShowPopupWon();
    EXPECT_EQ(data->earnStar, 3);
    EXPECT_FALSE(data->_isLose);
    EXPECT_EQ(data->_allStar.stars[4].star, 3);
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "WinLoseScene");
}

TEST_F(BattleScreen, ALevelWonWaitsForTheInterstitialBeforeTheResult) {
    // Must be set before the event is raised, so that the advertisement stays open until the test
    // completes it. While it is open no scene has been loaded, and the scene name is still empty.
    ads->holdInterstitials = true;
    ScreenHandler::Raise(MyEventID::ShowPopupWon);
    Seconds(0.3);
    EXPECT_THAT(ads->endGame, ElementsAre(Track::Category::scene_win_lose));
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "");
    ads->interstitial.TrySetResult();
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "WinLoseScene");
}

// Boosters bought for the level fire when it begins; a touch and release in the first half
// second must not wipe them first (the touch starts the play, the release pauses).
TEST_F(BattleScreen, TheArmedBoostersFireBeforeAnEarlyPauseCanResetThem) {
    // The touch turns Introduce into Playing in the first frame and the release pauses in the
    // second, long before half a second has passed. Since the pause clears the armed boosters,
    // they have to be fired before that; otherwise the counts below would be 0.
    data->_gameState = GameState::Introduce;
    data->_bulletCurrentLevel = 1;
    data->_boosterState[Booster::BoosterShield] = true;
    data->_boosterState[Booster::BoosterBom] = true;
    data->_boosterState[Booster::BoosterHeart] = true;
    data->_isRewardedHeart = true;
    data->_isSuper = true;
    Engine::Input::PointerDown({540, 1000});
    Frame();
    Engine::Input::PointerUp({540, 1000});
    Frame();
    EXPECT_EQ(data->_gameState, GameState::Paused);
    EXPECT_EQ(Count("ActivePlayerShield"), 1);
    EXPECT_EQ(Count("ActiveBomB52"), 1);
    EXPECT_EQ(Count("ActiveSuper"), 1);
    EXPECT_EQ(hud->_countHeart, 2) << "the rewarded one and the chosen one";
    EXPECT_EQ(ActiveHearts(), 2);
    EXPECT_FALSE(data->_boosterState[Booster::BoosterShield]) << "the pause resets them after";
    // Later: the time runs again, and the boosters are not fired a second time.
    Engine::Input::PointerDown({540, 1000});
    // Runs past the half second at which the boosters would normally fire, to show that the early
    // firing has used up that activation.
    Seconds(1);
    EXPECT_EQ(Count("ActivePlayerShield"), 1);
    Engine::Input::PointerUp({540, 1000});
}

TEST_F(BattleScreen, BoostersInBattleSpendOnlyWhatActsAndTheHeartAddsLivesUpToThree) {
    Seconds(0.6);  // past the first activation
    // Five hearts and four presses: three presses add a life and cost one heart each, the fourth
    // meets the limit of three, and 5 - 3 = 2 remain.
    data->_boosterAmount[Booster::BoosterHeart] = 5;
    data->_boosterAmount[Booster::BoosterBullet] = 1;
    for (int i = 0; i < 4; ++i)
        hud->OnClickBuyBooster("BoosterHeart");
    EXPECT_EQ(hud->_countHeart, 3);
    EXPECT_EQ(ActiveHearts(), 3);
    EXPECT_EQ(Owned(Booster::BoosterHeart), 2) << "the fourth is refused and kept";
    data->_bulletCurrentLevel = data->GetShipData(data->_shipSelected).GetBullet();
    hud->OnClickBuyBooster("BoosterBullet");
    EXPECT_EQ(Owned(Booster::BoosterBullet), 1) << "at the ship's maximum it is kept";
    // Four heart presses and one bullet press make five reports, so the two refused ones are
    // included.
    EXPECT_EQ(tracking->Of("track_booster").size(), 5u) << "every use is reported";
    EXPECT_EQ(
        hud->_btnBooster[5].button->gameObject().GetComponentInChildren<Engine::Text>()->text(),
        "2");
    // The default of -1 tells a missing entry apart from a saved number.
    EXPECT_EQ(store->GetInt("BoosterHeart", -1), 2) << "saved";
    // A name that is no booster changes nothing.
    hud->OnClickBuyBooster("BoosterRocket");
    EXPECT_EQ(Owned(Booster::BoosterHeart), 2);
}

TEST_F(BattleScreen, ADeathRevivesFreeOrWithAHeartOrOpensTheOffer) {
    struct Case {
        bool free;
        int hearts;
        int heartsAfter;
        bool offer;
    };
    // A free revive comes before a heart, so the second case keeps both hearts. The case that
    // opens the offer stands last, because nothing here closes the popup and it would still be
    // active in a case after it.
    for (const Case& c : {Case{true, 0, 0, false}, Case{true, 2, 2, false},
                          Case{false, 2, 1, false}, Case{false, 0, 0, true}}) {
        SCOPED_TRACE(std::to_string(c.free) + " " + std::to_string(c.hearts));
        // The event trace keeps growing over the cases, so the number from before is needed to see
        // what this death added.
        const int revives = Count("Revive");
        hud->IsFreeRevive = c.free;
        hud->_countHeart = c.hearts;
        // Set to true beforehand, so that false afterwards shows that a revive without the offer
        // clears the flag.
        data->_reviveIsShowed = true;
        ScreenHandler::Raise(MyEventID::ShowPopupRevive);
        EXPECT_TRUE(hud->_isDie);
        EXPECT_EQ(hud->_countHeart, c.heartsAfter);
        EXPECT_EQ(UIBase<UIRevive>::IsActived(), c.offer);
        EXPECT_EQ(Count("Revive"), revives + (c.offer ? 0 : 1));
        EXPECT_EQ(data->_reviveIsShowed, c.offer);
    }
}
