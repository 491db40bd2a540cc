/*
 * Runs the intro offer from its countdown through the video's answer to the reward. Offer opens
 * the screen and collects what its callback reports; when the five seconds are up the screen asks
 * the scripted policy for a video, and the answer decides whether coins or a booster are granted.
 * The tests advance time by frames, then compare the results, the player's data and the tracked
 * events. Offer data and the random seed must be set before Offer, the policy's answer before the
 * countdown ends.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "game/screens/RewardScreenFixture.h"
#include "game/screens/intro/UIIntroScreen.h"

using namespace App;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Answer = ScreenTest::ScriptedAds::Answer;

namespace {

struct IntroScreen : ScreenTest::RewardScreenFixture {
    std::vector<Result> results;

    // Repeated offers reuse one screen object, so a test may keep its first pointer, and results
    // goes on growing across offers.
    UIIntroScreen* Offer(RewardInterstitialPopupType type, bool coins) {
        UIIntroScreen* screen = UIIntroScreen::Offer(type, coins, "Watch a video",
                                                     [this](Result r) { results.push_back(r); });
        Frame();
        return screen;
    }
    // Whole strings are compared, so this has to match the screen's label exactly, colour tag
    // included.
    static std::string Line(int seconds) {
        std::string line = "Video starting in <color=#59A7F3>";
        line += std::to_string(seconds);
        line += "</color>...";
        return line;
    }
    // Counts over the whole trace so far, so a test takes the number before and after and compares
    // the two.
    int UpdateAssetsEvents() const {
        int n = 0;
        for (const auto& l : trace)
            n += l.value("kind", "") == "event" && l.value("name", "") == "UpdateAssets";
        return n;
    }
};

}  // namespace

TEST_F(IntroScreen, CountsDownFiveSecondsThenAsksForTheVideoOnce) {
    // A held answer leaves the request open, which keeps the screen up and the results empty.
    policy->answer = Answer::Held;
    UIIntroScreen* screen = Offer(RewardInterstitialPopupType::Play, true);
    EXPECT_EQ(screen->_imageTitle->sprite(), "Sprites/UI/Title/a_good_start");
    EXPECT_EQ(screen->_txtTitle->text(), "A good start!");
    EXPECT_EQ(screen->_txtDescriptionReward->text(), "Watch a video");
    EXPECT_EQ(screen->_imageReward->sprite(), "Sprites/UI/Icon/Coins");
    EXPECT_EQ(screen->_txtInfoReward->text(), "+2000");
    // Each second needs a little more than one second of frames: 5, 4, ..., 0, then the video.
    std::vector<std::string> lines{screen->_txtCountDownTime->text()};
    // These 372 frames are 6.2 seconds at 60 a second, well past the request, so a second one
    // would show up in the policy's list.
    for (int frame = 0; frame < 6 * 62; ++frame) {
        Frame();
        // Only a changed text is added, so a skipped or repeated second would spoil the list.
        if (screen->_txtCountDownTime->text() != lines.back())
            lines.push_back(screen->_txtCountDownTime->text());
        if (frame == 5 * 60) {
            EXPECT_THAT(policy->asked, IsEmpty()) << "asked before 5 s";
        }
    }
    EXPECT_THAT(lines, ElementsAre(Line(5), Line(4), Line(3), Line(2), Line(1), Line(0)));
    EXPECT_THAT(policy->asked, ElementsAre("rewarded_interstitial dialog_intro_screen"));
    EXPECT_TRUE(screen->gameObject().activeSelf());
    EXPECT_THAT(results, IsEmpty());
}

TEST_F(IntroScreen, AWatchedVideoGrantsTheOfferAndAnUnwatchedOneNothing) {
    data->_rewardedInterstitialData.Coins = 1500;
    UIIntroScreen* screen = Offer(RewardInterstitialPopupType::Win, true);
    EXPECT_EQ(screen->_imageTitle->sprite(), "Sprites/UI/Title/level_complete");
    const int before = UpdateAssetsEvents();
    Seconds(5.5);
    EXPECT_EQ(data->_coin, 1500);
    EXPECT_EQ(screen->TextRewardedType(), "coins");
    EXPECT_EQ(UpdateAssetsEvents(), before + 1);
    EXPECT_THAT(results, ElementsAre(Result::Rewarded));
    EXPECT_FALSE(screen->gameObject().activeSelf());
    // One watched video is tracked twice: the ad itself as a sink of 1, then the coins as a source
    // with the amount granted.
    EXPECT_THAT(
        Events("track_soft_currency"),
        ElementsAre("track_soft_currency dialog_intro_screen 1 sink_rewarded_ad source_not_set 1",
                    "track_soft_currency dialog_intro_screen 1 sink_not_set source_coins 1500"));

    // Offered again, it counts down again; this video is not watched to its end.
    policy->answer = Answer::Cancelled;
    Offer(RewardInterstitialPopupType::Win, true);
    EXPECT_EQ(screen->timer(), UIIntroScreen::kCountdown);
    Seconds(5.5);
    // The list still holds the first offer's request, so two means one for each offer.
    EXPECT_EQ(policy->asked.size(), 2u);
    EXPECT_EQ(data->_coin, 1500);
    EXPECT_THAT(results, ElementsAre(Result::Rewarded, Result::Skip));
}

TEST_F(IntroScreen, ABoosterOfferIsDrawnByTheRunningSumOfItsChances) {
    // Each entry holds an amount and a chance, and the sums run 30, then 100. Draw 29 stops at the
    // first because 30 > 29; draw 30 goes on to the second, where 100 > 30.
    data->_rewardedInterstitialData.BoosterTypes = {{Booster::BoosterSlow, {2, 30}},
                                                    {Booster::BoosterBom, {3, 70}}};
    struct Case {
        int draw;
        Booster booster;
        int amount;
        const char* shown;
        const char* word;
    };
    // The sum must pass the draw: 30 is the second booster's already.
    for (const Case& c : {Case{29, Booster::BoosterSlow, 2, "+2", "slows"},
                          Case{30, Booster::BoosterBom, 3, "+3", "boms"}}) {
        SCOPED_TRACE(c.draw);
        data->_boosterAmount.clear();
        // Fixes the next draw out of 100, so nothing else may draw between this and Offer.
        SeedForNext(100, c.draw);
        UIIntroScreen* screen = Offer(RewardInterstitialPopupType::Play, false);
        EXPECT_EQ(screen->booster(), c.booster);
        EXPECT_EQ(screen->_txtInfoReward->text(), c.shown);
        Seconds(5.5);
        EXPECT_EQ(data->_boosterAmount[c.booster], c.amount);
        EXPECT_EQ(screen->TextRewardedType(), c.word);
    }
    EXPECT_THAT(Events("conversion_"),
                ElementsAre("conversion_buy_booster_slow", "conversion_watch_ad_booster_slow",
                            "conversion_buy_booster_bomb", "conversion_watch_ad_booster_bomb"));

    // Chances that add up to no more than the draw leave the offer as it was.
    data->_rewardedInterstitialData.BoosterTypes = {{Booster::BoosterSlow, {2, 30}}};
    SeedForNext(100, 30);
    UIIntroScreen* screen = Offer(RewardInterstitialPopupType::Play, false);
    // The sum ends at 30, which does not pass a draw of 30, so nothing is picked and the reused
    // screen keeps the booster and amount of the pass before.
    EXPECT_EQ(screen->booster(), Booster::BoosterBom);
    EXPECT_EQ(screen->AmountReward(), 3);
}

TEST_F(IntroScreen, ClosingItStopsTheCountdownAndShownAgainItCountsDownAfresh) {
    UIIntroScreen* screen = Offer(RewardInterstitialPopupType::Play, true);
    Seconds(3);
    Press("UIIntroScreen.OnClickSkip");
    EXPECT_THAT(results, ElementsAre(Result::Close));
    EXPECT_FALSE(screen->gameObject().activeSelf());
    EXPECT_THAT(Events("track_click"), ElementsAre("track_click dialog_intro_screen 1 exit"));
    // With the 3 seconds already run this makes 8, so a countdown still going would have asked by
    // now.
    Seconds(5);
    EXPECT_THAT(policy->asked, IsEmpty());

    Offer(RewardInterstitialPopupType::Play, true);
    EXPECT_EQ(screen->_txtCountDownTime->text(), Line(5));
    Seconds(5.5);
    EXPECT_THAT(policy->asked, ElementsAre("rewarded_interstitial dialog_intro_screen"));
    EXPECT_THAT(results, ElementsAre(Result::Close, Result::Rewarded));
    // One grant of 2000: the closed offer paid nothing.
    EXPECT_EQ(data->_coin, 2000);
}

TEST_F(IntroScreen, AnAnswerAfterTheScreenIsGoneGrantsNothing) {
    policy->answer = Answer::Held;
    UIIntroScreen* screen = Offer(RewardInterstitialPopupType::Play, true);
    Seconds(5.5);
    ASSERT_EQ(policy->held.size(), 1u);
    screen->Hide();
    Frame();
    // The answer says the video was watched, so only the hidden screen stands between it and the
    // coins.
    policy->held[0].SetResult(true);
    // The waiting code needs frames to resume; without them the checks below would pass whatever
    // it did.
    Frame(2);
    EXPECT_EQ(data->_coin, 0);
    EXPECT_THAT(results, IsEmpty());
}
