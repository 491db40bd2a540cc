/*
 * Loads the win/lose scene on planted run data and checks what it shows, saves and reports.
 * Fixture tests plant the run with Show, press handlers by name, then read the player data, the
 * store and the recorded tracking events. A win moves the level on as soon as the scene is shown,
 * while earned coins and gems reach the balance only on leaving. The time text is checked on its
 * own, without a scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/content/Scenes.h"
#include "game/screens/BattleScreenFixture.h"
#include "game/screens/results/UIWin.h"
#include "game/screens/results/UIWinLose.h"

using namespace App;
using ScreenTest::BattleScreenFixture;

namespace {

// The result scene after a run of level `level` that earned 150 coins and 4 gems.
class Result : public BattleScreenFixture {
protected:
    // Plants the run before loading, because the level has already moved on by the time this
    // returns. With newRun false the earned amounts stay as the last screen left them. The checks
    // are EXPECT, since ASSERT cannot be used in a function that returns a value.
    UIWinLose* Show(bool won, int level = 1, int stars = 2, bool newRun = true) {
        data->_isLose = !won;
        data->_currentLevel = level;
        data->_levelUnlocked = level;
        if (newRun) {
            data->_earnCoin = 150;
            data->_earnGem = 4;
            data->_earnScore = 320;
        }
        data->earnStar = stars;
        EXPECT_TRUE(Engine::Scenes::LoadScene("WinLoseScene"));
        Frame();
        UIWinLose* screen = world->FindObjectOfType<UIWinLose>();
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // Leaves for home and lets the result scene go.
    void Leave() {
        Press("UIWinLose.OnClickHome");
        Seconds(0.3);
        ASSERT_EQ(Engine::Scenes::ActiveSceneName(), "Home");
    }
};

}  // namespace

TEST_F(Result, AWinMovesThePlayerOnAndSavesAtOnceThenLeavingCreditsTheRunOnce) {
    UIWinLose* screen = Show(true);
    EXPECT_EQ(data->_currentLevel, 2);
    EXPECT_EQ(store->GetInt("level", -1), 2) << "saved before anything else can happen";
    EXPECT_EQ(screen->_level->text(), "LEVEL 1");
    EXPECT_EQ(screen->_score->text(), "Score : 320");
    // Twice the 150 earned, the sum a watched video brings.
    EXPECT_EQ(screen->_bonusCoin->text(), "300");
    EXPECT_TRUE(screen->_nextButton->activeSelf());
    EXPECT_FALSE(screen->_retryButton->activeSelf());
    EXPECT_EQ(tracking->Of("track_play")[0]["level_result"], "level_completed");
    // Set after the scene is shown, so 50 + 150 = 200 proves that the credit comes on leaving.
    data->_coin = 50;
    Leave();
    EXPECT_EQ(data->_coin, 200);
    EXPECT_EQ(data->_gem, 4);
    EXPECT_EQ(store->GetInt("coin", -1), 200) << "the credit is on disk";
    EXPECT_EQ(data->_earnCoin, 0) << "spent";
    // A second result screen without a new run credits nothing.
    Show(false, 2, 0, false);
    Leave();
    EXPECT_EQ(data->_coin, 200);
}

TEST_F(Result, TheVideoDoublesTheCoinsAndTheLeavingReportSaysTheRunsOwn) {
    ads->rewarded = true;
    UIWinLose* screen = Show(true);
    Press("UIWinLose.OnClickVideo");
    Frame();
    EXPECT_EQ(data->_earnCoin, 300);
    EXPECT_FALSE(screen->_btnVideoRewards->interactable());
    EXPECT_TRUE(screen->_btnVideoRewardsLock->gameObject().activeSelf());
    // Drops the events from showing the screen and the video, so only the reports made on leaving
    // are counted.
    tracking->events.clear();
    Leave();
    EXPECT_EQ(data->_coin, 300);
    const auto reports = tracking->Of("track_soft_currency");
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(reports[0]["source_type"], "source_coins");
    // The run's own 150, although 300 was credited.
    EXPECT_EQ(reports[0]["value"], 150);
    EXPECT_EQ(reports[2]["source_type"], "source_gems");
    EXPECT_EQ(reports[2]["value"], 4);
}

TEST_F(Result, AVideoNotWatchedSpendsTheOfferAndGivesNothing) {
    UIWinLose* screen = Show(true);
    Press("UIWinLose.OnClickVideo");
    Frame();
    // No reward leaves the 150 as it was, yet the button still locks: one press uses up the offer.
    EXPECT_EQ(data->_earnCoin, 150);
    EXPECT_FALSE(screen->_btnVideoRewards->interactable());
}

TEST_F(Result, StarsShownAreTheRunsWhateverTheNumberOfStarObjects) {
    for (const int stars : {0, 1, 3}) {
        UIWinLose* screen = Show(false, 1, stars);
        int lit = 0;
        for (const auto& s : screen->starOns)
            lit += s->activeSelf();
        EXPECT_EQ(lit, stars);
    }
}

TEST_F(Result, ReplayGoesBackToTheLevelJustWon) {
    Show(true, 1);
    Press("UIWinLose.OnClickReplay");
    // The win had moved the level to 2, so replay steps back by one; the unlocked level keeps its
    // 2.
    EXPECT_EQ(data->_currentLevel, 1) << "never below 1";
    EXPECT_EQ(data->_levelUnlocked, 2);
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "PlayScene");
}

// The last level has no next one: the player stays on it, Next goes home, replay plays it.
TEST_F(Result, AfterTheLastLevelThePlayerStaysOnItAndNextLeadsHome) {
    const int last = data->_maxLevel;
    Show(true, last);
    EXPECT_EQ(data->_currentLevel, last);
    EXPECT_EQ(data->_levelUnlocked, last);
    Press("UIWinLose.OnClickNextLevel");
    Seconds(0.3);
    EXPECT_EQ(Engine::Scenes::ActiveSceneName(), "Home");
    Show(true, last);
    Press("UIWinLose.OnClickReplay");
    // The win did not advance the level here, so replay must not step back to last - 1.
    EXPECT_EQ(data->_currentLevel, last);
}

TEST_F(Result, ALossKeepsTheLevelAndRetryPlaysItAgain) {
    UIWinLose* screen = Show(false, 3);
    EXPECT_EQ(data->_currentLevel, 3);
    EXPECT_TRUE(screen->_retryButton->activeSelf());
    EXPECT_FALSE(screen->_nextButton->activeSelf());
    EXPECT_EQ(tracking->Of("track_play")[0]["level_result"], "level_fail");
    Press("UIWinLose.OnClickRetry");
    EXPECT_EQ(data->_currentLevel, 3);
}

// Fractions are cut, not rounded (59.9 gives 00:59), and minutes run past an hour: 3725 = 62 * 60
// + 5.
TEST(ResultTime, MinutesAndSecondsWithTwoDigitsEach) {
    for (const auto& [seconds, text] : {std::pair{90.0f, "01:30"}, std::pair{59.9f, "00:59"},
                                        std::pair{0.0f, "00:00"}, std::pair{3725.0f, "62:05"}})
        EXPECT_EQ(UIWin::TimeText(seconds), text) << seconds;
}
