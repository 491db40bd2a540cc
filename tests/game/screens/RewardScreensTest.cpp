/*
 * Plays the reward popups the way a player would: a screen is opened, its handlers are pressed by
 * name, and the tests read back coins, turns, labels, messages and analytics. The video paths
 * depend on an ad answer, which is scripted through policy and may be watched, cancelled or held
 * back, or comes from the local ad network in the test that uses it. Player data, managers and
 * screens outlive a single pass of a table loop, so those loops reset the data first and close
 * their screens last. The closing test needs no screen and looks up the pictures whose names are
 * built in code.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/content/ResourceFiles.h"
#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/ManagerGift.h"
#include "game/rewards/ManagerHourlyGift.h"
#include "game/rewards/ManagerLuckyWheel.h"
#include "game/screens/RewardScreenFixture.h"
#include "game/screens/intro/UIIntroScreen.h"
#include "game/screens/rewards/RewardMarkers.h"
#include "game/screens/rewards/UIDailyGift.h"
#include "game/screens/rewards/UIDailyGiftInfo.h"
#include "game/screens/rewards/UIGift.h"
#include "game/screens/rewards/UIHourlyGift.h"
#include "game/screens/rewards/UILuckyWheel.h"

using namespace App;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Answer = ScreenTest::ScriptedAds::Answer;

namespace {

using RewardScreens = ScreenTest::RewardScreenFixture;

// Each day: collected, highlighted, may be tapped to claim.
std::vector<std::string> Days(const UIDailyGift& board) {
    // One string per day in board order, so a whole week is compared at once: "-HT" is a day not
    // yet collected, highlighted and open to a tap.
    std::vector<std::string> out;
    for (const auto& item : board._items) {
        // The first operand is made a std::string so that + joins text; two bare literals are
        // pointers and cannot be added.
        out.push_back(std::string(item->isCollected ? "C" : "-") +
                      (item->isHighlighted ? "H" : "-") + (item->isCollectedCurrent ? "T" : "-"));
    }
    return out;
}

}  // namespace

TEST_F(RewardScreens, DailyBoardMarksThePastDaysAndOnlyTodaysDayOpensItsReward) {
    // The index counts from zero, so 2 is the third day: entries 0 and 1 read as collected and the
    // label of entry 2 says "Day 3".
    data->_dailyGiftData.CurrentIndex = 2;
    UIDailyGift* board = Open<UIDailyGift>();
    EXPECT_THAT(Days(*board), ElementsAre("C--", "C--", "-HT", "---", "---", "---", "---"));
    EXPECT_TRUE(Active(board->_items[2]->_highlight));
    EXPECT_EQ(board->_items[2]->_txtDay->text(), "Day 3");
    EXPECT_EQ(board->_items[2]->_txtAmount->text(), "500");
    EXPECT_EQ(board->_items[3]->_txtAmount->text(), "x2");  // two slow-motions
    EXPECT_TRUE(RewardMarkers::DailyGift());

    // A day already collected does nothing; today's opens its reward.
    Press("UIDailyGiftItem.OnClick");
    EXPECT_FALSE(UIBase<UIDailyGiftInfo>::IsActived());
    // The items share one handler name, so the extra JSON picks the entry, again counted from
    // zero.
    Press("UIDailyGiftItem.OnClick", R"(, "index": 2)");
    ASSERT_TRUE(UIBase<UIDailyGiftInfo>::IsActived());
    EXPECT_THAT(Events("track_click"), ElementsAre("track_click dialog_daily_gift 1 Collect"));
    // The popup has to show the amount of the tapped day, the same 500 the board printed for it.
    EXPECT_EQ(UIBase<UIDailyGiftInfo>::GetInstance()->_txtAmount->text(), "500");

    // Claiming turns today's "-HT" into "C--" but highlights no new day, because the next entry
    // waits for the date to change. The marker goes out for the same reason.
    Press("UIDailyGiftInfo.OnClickClaim");
    EXPECT_EQ(data->_coin, 500);
    EXPECT_THAT(Days(*board), ElementsAre("C--", "C--", "C--", "---", "---", "---", "---"));
    EXPECT_FALSE(RewardMarkers::DailyGift());
    EXPECT_EQ(Message(), "You got 500 Coin!");

    // The next UTC day opens the next entry.
    CloseMessage();
    // The clock moves before the board is shown again, so the days checked below come from a board
    // opened on the new date.
    Engine::WallClock::Add(Engine::WallClock::SecondsPerDay);
    board->gameObject().SetActive(false);
    Open<UIDailyGift>();
    EXPECT_THAT(Days(*board), ElementsAre("C--", "C--", "C--", "-HT", "---", "---", "---"));
}

// A fresh DailyGiftData stands on the first day, worth 200 coins, and a watched video makes that
// 400. A tap outside still pays the plain 200, so the reward is not lost by dismissing the popup,
// while a cancelled video leaves the popup open for the normal claim.
TEST_F(RewardScreens, DailyRewardIsClaimedOnceAndDoubledOnlyByAVideoWatchedToItsEnd) {
    struct Case {
        const char* name;
        Answer answer;
        std::vector<const char*> presses;  // "outside" taps the dim
        int coins;
        // What is on show after the last press. It is empty for "claim, then outside", where the
        // claim's message is closed before the tap and the tap brings no second one.
        const char* message;
    };
    const Case cases[] = {
        {"claim", Answer::Watched, {"UIDailyGiftInfo.OnClickClaim"}, 200, "You got 200 Coin!"},
        {"video watched",
         Answer::Watched,
         {"UIDailyGiftInfo.OnClickClaimAds"},
         400,
         "You got 400 Coin!"},
        {"video cancelled, then claim",
         Answer::Cancelled,
         {"UIDailyGiftInfo.OnClickClaimAds", "UIDailyGiftInfo.OnClickClaim"},
         200,
         "You got 200 Coin!"},
        {"tap outside", Answer::Watched, {"outside"}, 200, "You got 200 Coin!"},
        {"claim, then outside",
         Answer::Watched,
         {"UIDailyGiftInfo.OnClickClaim", "outside"},
         200,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both resets are needed in each pass: the day claimed by the case before would otherwise
        // not open its popup, and its coins would be added to this total.
        data->_coin = 0;
        data->_dailyGiftData = DailyGiftData();
        // Set before the presses, since the ad is asked for while they run.
        policy->answer = c.answer;
        UIDailyGift* board = Open<UIDailyGift>();
        Press("UIDailyGiftItem.OnClick");
        for (const char* press : c.presses) {
            if (std::string(press) == "outside") {
                // A message left by an earlier claim is dismissed first, so that the tap meets the
                // reward popup's surroundings and not the message.
                CloseMessage();
                TapOutside();
            } else {
                Press(press);
            }
        }
        // Gives the closing popup a frame to finish before its state is read.
        Frame();
        EXPECT_EQ(data->_coin, c.coins);
        EXPECT_TRUE(data->_dailyGiftData.Collected);
        EXPECT_FALSE(UIBase<UIDailyGiftInfo>::IsActived());
        EXPECT_EQ(Message(), c.message);
        CloseMessage();
        // The board is hidden and a frame run so that the next case opens it on the reset data.
        board->Hide();
        Frame();
    }
}

// The 400 coins of a watched video are reported as two pairs of 200, one paid for by "free" and
// one by "rewarded_ad", and not as a single income of 400. The order matters as well: the click,
// the two pairs, then the conversions.
TEST_F(RewardScreens, DailyVideoBonusIsReportedAsItsOwnPair) {
    Open<UIDailyGift>();
    Press("UIDailyGiftItem.OnClick");
    // Drops what opening the board and the popup reported, so the exact list below holds the video
    // claim alone.
    analytics->events.clear();
    Press("UIDailyGiftInfo.OnClickClaimAds");
    EXPECT_THAT(policy->asked, ElementsAre("rewarded dialog_daily_gift"));
    EXPECT_THAT(
        analytics->events,
        ElementsAre("track_click dialog_daily_gift 1 claim ads",
                    "track_soft_currency dialog_daily_gift 1 sink_free source_not_set 1",
                    "track_soft_currency dialog_daily_gift 1 sink_not_set source_coins 200",
                    "track_soft_currency dialog_daily_gift 1 sink_rewarded_ad source_not_set 1",
                    "track_soft_currency dialog_daily_gift 1 sink_not_set source_coins 200",
                    "conversion_watch_ad_soft_currency", "conversion_claim_daily_gift_with_ad"));
}

TEST_F(RewardScreens, AVideoThatAnswersAfterItsPopupIsGoneGrantsNothing) {
    // Held keeps each request open in policy->held until the test answers it, which lets the popup
    // close while its video is still pending.
    policy->answer = Answer::Held;
    Open<UIDailyGift>();
    Press("UIDailyGiftItem.OnClick");
    Press("UIDailyGiftInfo.OnClickClaimAds");
    Press("UIDailyGiftInfo.OnClickClaimAds");  // one video at a time
    // An assertion, not an expectation, because held[0] is used below. Two presses must have left
    // one request.
    ASSERT_EQ(policy->held.size(), 1u);
    Press("UIDailyGiftInfo.OnClickClaim");
    Frame();
    EXPECT_EQ(data->_coin, 200);
    // The video now reports success, but the plain claim has already closed the popup. A late
    // grant would show as more than 200 coins; two frames give such a continuation time to run.
    policy->held[0].SetResult(true);
    Frame(2);
    EXPECT_EQ(data->_coin, 200);

    // The same for the login gift: the popup closed while its video played.
    CloseMessage();
    UIGift* gift = Open<UIGift>();
    Press("UIGift.OnClickClaimAds");
    // Closed through its own handler while the second request is still open.
    gift->OnClickOutSide();
    Frame();
    // The held list keeps the answered request, so the login gift's video is entry 1.
    policy->held[1].SetResult(true);
    Frame(2);
    EXPECT_EQ(data->_coin, 200);
    // Closing without a reward must not use the gift up: it can still be collected, and the coins
    // stay at 200 where a grant would have added 400.
    EXPECT_TRUE(ManagerGift::Instance()->CanCollect());
}

// The first step pays 100 without an ad and the second pays 200 for a video. The claim button and
// the video button swap after the first claim, which is also what starts the three-hour timer.
TEST_F(RewardScreens, HourlyLadderOpensWithItsFreeStepThenTakesAVideoForEachNext) {
    UIHourlyGift* ladder = Open<UIHourlyGift>();
    EXPECT_TRUE(Active(ladder->_btnClaim));
    EXPECT_FALSE(Active(ladder->_btnClaimAds));
    EXPECT_FALSE(Active(ladder->_timer));
    EXPECT_TRUE(ladder->_items[0]->isHighlighted);

    Press("UIHourlyGift.OnClickClaim");
    EXPECT_EQ(data->_coin, 100);
    EXPECT_EQ(Message(), "You got 100 coin!");
    CloseMessage();
    EXPECT_FALSE(Active(ladder->_btnClaim));
    EXPECT_TRUE(Active(ladder->_btnClaimAds));
    EXPECT_TRUE(ladder->_items[0]->isCollected);
    EXPECT_TRUE(ladder->_items[1]->isHighlighted);
    EXPECT_TRUE(Active(ladder->_timer));
    EXPECT_EQ(ladder->_txtTimer->text(), "03:00:00");
    // A little over two seconds, so the check falls past the second tick and not on its edge:
    // 03:00:00 less two seconds is 02:59:58.
    Seconds(2.1);
    EXPECT_EQ(ladder->_txtTimer->text(), "02:59:58");

    // A cancelled video must leave the ladder on the same step with the coins unchanged, ready for
    // another try.
    policy->answer = Answer::Cancelled;
    Press("UIHourlyGift.OnClickClaimAds");
    EXPECT_EQ(data->_coin, 100);
    EXPECT_TRUE(ladder->_items[1]->isHighlighted);
    policy->answer = Answer::Watched;
    Press("UIHourlyGift.OnClickClaimAds");
    // 100 from the free step plus 200 from the second.
    EXPECT_EQ(data->_coin, 300);
    EXPECT_TRUE(ladder->_items[2]->isHighlighted);
    EXPECT_THAT(
        Events("conversion_claim_hourly"),
        ElementsAre("conversion_claim_hourly_gift_no_ad", "conversion_claim_hourly_gift_with_ad"));
    // Both requests are listed, the cancelled one included, whereas the conversions above count
    // just the video that paid.
    EXPECT_THAT(policy->asked,
                ElementsAre("rewarded dialog_hourly_gift", "rewarded dialog_hourly_gift"));

    // Three hours after the first step the ladder starts again, unfinished as it was.
    CloseMessage();
    ladder->gameObject().SetActive(false);
    Engine::WallClock::Add(ManagerData::DefaultLifeTimeClaimHourlyGift);
    Open<UIHourlyGift>();
    // The ladder had reached its third step; once the time has run out it returns to index 0 and
    // offers the free claim again.
    EXPECT_EQ(data->_hourlyGiftData.CurrentIndex, 0);
    EXPECT_TRUE(Active(ladder->_btnClaim));
    EXPECT_TRUE(ladder->_items[0]->isHighlighted);
}

// Coins and the turn both settle when the wheel stops, not when it starts. That is why a second
// press in mid-spin has to be ignored: it would otherwise start another spin on a turn that is not
// yet deducted.
TEST_F(RewardScreens, WheelAwardsTheSlotItStopsOnExactlyOncePerSpin) {
    data->_luckyWheelData.SpinCount = 1;
    UILuckyWheel* wheel = Open<UILuckyWheel>();
    EXPECT_EQ(wheel->_txtSpin->text(), "Spin\nX1");
    EXPECT_FALSE(Active(wheel->_spinLock));
    EXPECT_EQ(wheel->_items[11]->_icon->sprite(), "Sprites/UI/LuckyWheel/9000coins");
    EXPECT_EQ(wheel->_items[11]->_txtAmount->text(), "9000");

    // Fixes the coming random draw, so that the slot, the final angle and the prize below are
    // known in advance.
    SeedForNext(1000, 968);  // slot 6: 1000 coins
    Press("UILuckyWheel.OnClickSpin");
    ASSERT_TRUE(wheel->IsSpinning());
    Seconds(5);
    Press("UILuckyWheel.OnClickSpin");  // a spin already runs: nothing new
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 1);
    // The wheel turns towards negative angles and is already well on its way.
    EXPECT_LT(wheel->WheelAngle(), -100);

    // 5 + 5.1 seconds puts the check just past the ten-second mark, by when the spin is over.
    Seconds(5.1);
    EXPECT_FALSE(wheel->IsSpinning());
    // -1620 is four full turns (4 x 360 = 1440) plus 180 degrees, where slot 6 lies at 30 degrees
    // a slot. The start angle for the next spin keeps just the -180 left after the full turns.
    EXPECT_FLOAT_EQ(wheel->WheelAngle(), -1620);
    EXPECT_FLOAT_EQ(wheel->StartAngle(), -180);
    EXPECT_EQ(data->_coin, 1000);
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 0);
    EXPECT_EQ(Message(), "You got 1000 coin!");
    EXPECT_TRUE(Active(wheel->_spinLock));
    EXPECT_TRUE(Active(wheel->_outOfTurn));
    // Longer than the whole spin took, so a second award or a spin queued by the extra press would
    // show up in the coins, events and sounds.
    Seconds(11);
    EXPECT_EQ(data->_coin, 1000);
    EXPECT_THAT(Events("conversion_lucky_wheel"), ElementsAre("conversion_lucky_wheel"));
    const std::vector<std::string> sounds = Played();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Audio/wheel_tick"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "Audio/collect"), 1);
}

// Three sources add one turn apiece: the free button, the video button and 500 coins. The free and
// video buttons are covered by a lock once used, and a cancelled video or too few coins changes
// nothing.
TEST_F(RewardScreens, WheelTurnsComeFreeHourlyByVideoTwiceADayOrForCoins) {
    UILuckyWheel* wheel = Open<UILuckyWheel>();
    Press("UILuckyWheel.OnClickFree");
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 1);
    EXPECT_EQ(Message(), "You got 1 turn!");
    CloseMessage();
    EXPECT_TRUE(Active(wheel->_freeLock));
    // The lock appears at once, but its clock text is read after a frame has run.
    Frame();
    EXPECT_EQ(wheel->_txtFreeTimer->text(), "01:00:00");
    Press("UILuckyWheel.OnClickFree", R"(, "index": 0)");  // the lock covers it: nothing
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 1);

    policy->answer = Answer::Cancelled;
    Press("UILuckyWheel.OnClickAds");
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 1);
    // Without a reward the video button stays unlocked, so the player may try again.
    EXPECT_FALSE(Active(wheel->_adsLock));
    policy->answer = Answer::Watched;
    Press("UILuckyWheel.OnClickAds");
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 2);
    EXPECT_TRUE(Active(wheel->_adsLock));
    CloseMessage();

    // One coin below the price of 500, to check the edge: the press asks whether to buy more and
    // takes nothing.
    data->_coin = 499;
    Press("UILuckyWheel.OnClickCoins");
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 2);
    EXPECT_EQ(Message(), "Out of coins\nBuy more?");
    // The question has to be answered before the wheel's buttons are pressed again.
    Press("UIConfirm.OnClickNo");
    // Exactly the price is enough and leaves a balance of 0.
    data->_coin = 500;
    Press("UILuckyWheel.OnClickCoins");
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 3);
    EXPECT_EQ(wheel->_txtSpin->text(), "Spin\nX3");
    // A granted turn is reported as a pair, first what was paid (free, an ad, or 500 coins) and
    // then the one turn received. The cancelled video and the refused purchase leave no entry.
    EXPECT_THAT(
        Events("track_soft_currency"),
        ElementsAre("track_soft_currency dialog_lucky_wheel 1 sink_free source_not_set 1",
                    "track_soft_currency dialog_lucky_wheel 1 sink_not_set source_spin_turn 1",
                    "track_soft_currency dialog_lucky_wheel 1 sink_rewarded_ad source_not_set 1",
                    "track_soft_currency dialog_lucky_wheel 1 sink_not_set source_spin_turn 1",
                    "track_soft_currency dialog_lucky_wheel 1 sink_coins source_not_set 500",
                    "track_soft_currency dialog_lucky_wheel 1 sink_not_set source_spin_turn 1"));
    // Three turns are waiting to be spun, so the marker is on even with the free and video buttons
    // locked.
    EXPECT_TRUE(RewardMarkers::LuckyWheel());
}

// Unlike the daily gift, a tap outside pays nothing here and leaves the gift collectable. The
// plain claim pays 100 and a watched video 400, four times as much.
TEST_F(RewardScreens, LoginGiftClaimsItsRewardOrFourTimesItAfterAWatchedVideo) {
    struct Case {
        const char* name;
        Answer answer;
        std::vector<const char*> presses;
        int coins;
    };
    const Case cases[] = {
        {"tap outside", Answer::Watched, {"outside"}, 0},
        {"claim", Answer::Watched, {"UIGift.OnClickClaim"}, 100},
        {"video watched", Answer::Watched, {"UIGift.OnClickClaimAds"}, 400},
        {"video cancelled, then claim",
         Answer::Cancelled,
         {"UIGift.OnClickClaimAds", "UIGift.OnClickClaim"},
         100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->_coin = 0;
        ManagerGift* manager = ManagerGift::Instance();
        // Without clearing the time of the last claim, the case after a claimed one would open
        // locked. The count is reset so that each pass offers the same 100.
        manager->TimePointGift(0);
        manager->RewardCount = 0;
        policy->answer = c.answer;
        UIGift* gift = Open<UIGift>();
        EXPECT_EQ(gift->_txtClaim->text(), "100");
        EXPECT_EQ(gift->_txtAds->text(), "400");
        EXPECT_FALSE(Active(gift->_lockClaim));
        for (const char* press : c.presses) {
            if (std::string(press) == "outside") {
                TapOutside();
            } else {
                Press(press);
            }
        }
        Frame();
        EXPECT_EQ(data->_coin, c.coins);
        EXPECT_FALSE(UIBase<UIGift>::IsActived());
        // The gift stays available just when the case paid nothing, which in this table is the tap
        // outside.
        EXPECT_EQ(manager->CanCollect(), c.coins == 0);
        CloseMessage();
    }
    // Claimed: shown again it is locked, with the time until the next gift, and a tap on a
    // locked reward claims nothing.
    UIGift* gift = Open<UIGift>();
    EXPECT_TRUE(Active(gift->_lockClaim));
    EXPECT_TRUE(Active(gift->_lockAds));
    EXPECT_TRUE(Active(gift->_timeLayer));
    // The clock has hardly moved since the last case claimed, so the full four hours are still
    // shown.
    EXPECT_EQ(gift->_txtTime->text(), "04:00:00");
    Press("UIGift.OnClickClaim");
    // The handler is also called directly, past the lock that covers the button, because it must
    // refuse by itself.
    gift->OnClickClaim();
    // Still the 100 coins of the last case, since the loop's reset is not repeated here.
    EXPECT_EQ(data->_coin, 100);
    EXPECT_EQ(Message(), "");
    // The "times" suffix counts on through the cases although RewardCount is set back to 0 in
    // each. Plain and video claims have separate counts, so the third paid case is the second
    // plain one.
    EXPECT_THAT(Events("conversion_claim_login_gift"),
                ElementsAre("conversion_claim_login_gift", "conversion_claim_login_gift_1_times",
                            "conversion_claim_login_gift_with_ads",
                            "conversion_claim_login_gift_with_ads_1_times",
                            "conversion_claim_login_gift", "conversion_claim_login_gift_2_times"));
}

// Takes one video offer after another, daily, login, wheel, hourly and intro, through the local
// network instead of a scripted answer. The first round rewards before the ad closes and the
// second does not reward at all.
TEST_F(RewardScreens, ThroughTheLocalAdNetworkOnlyAVideoWatchedToItsEndRewards) {
    using When = Halvorin::LocalServiceSettings::AdRewardWhen;
    for (When when : {When::BeforeClose, When::Never}) {
        const bool watched = when == When::BeforeClose;
        SCOPED_TRACE(watched ? "watched" : "closed early");
        UseLocalAdNetwork(when);
        analytics->events.clear();
        // The second round starts from the same untouched state as the first; gifts claimed in
        // round one would otherwise be locked.
        data->_coin = 0;
        data->_dailyGiftData = DailyGiftData();
        data->_hourlyGiftData = HourlyGiftData();
        data->_luckyWheelData = LuckyWheelData();
        ManagerGift::Instance()->TimePointGift(0);
        ManagerGift::Instance()->RewardCount = 0;

        UIDailyGift* board = Open<UIDailyGift>();
        Press("UIDailyGiftItem.OnClick");
        Press("UIDailyGiftInfo.OnClickClaimAds");
        // Time for the ad to play and close and for its answer to arrive.
        Seconds(3);
        // After an ad closed early the popup is still open, and the plain claim gives 200 in place
        // of the doubled 400.
        if (!watched) Press("UIDailyGiftInfo.OnClickClaim");
        EXPECT_EQ(data->_coin, watched ? 400 : 200);
        CloseMessage();
        board->Hide();

        data->_coin = 0;
        UIGift* gift = Open<UIGift>();
        Press("UIGift.OnClickClaimAds");
        Seconds(3);
        EXPECT_EQ(data->_coin, watched ? 400 : 0);
        // The login gift closes itself after paying but stays open after an unrewarded ad, so it
        // must be hidden by hand in that round.
        EXPECT_EQ(UIBase<UIGift>::IsActived(), !watched);
        CloseMessage();
        if (!watched) gift->Hide();

        UILuckyWheel* wheel = Open<UILuckyWheel>();
        Press("UILuckyWheel.OnClickAds");
        Seconds(3);
        EXPECT_EQ(data->_luckyWheelData.SpinCount, watched ? 1 : 0);
        CloseMessage();
        wheel->Hide();

        data->_coin = 0;
        UIHourlyGift* ladder = Open<UIHourlyGift>();
        Press("UIHourlyGift.OnClickClaim");
        CloseMessage();
        Press("UIHourlyGift.OnClickClaimAds");
        Seconds(3);
        // The free step's 100 comes in both rounds; the video step adds 200 to it when watched.
        EXPECT_EQ(data->_coin, watched ? 300 : 100);
        CloseMessage();
        ladder->Hide();

        data->_coin = 0;
        // Starts empty, so a callback that was not called fails the comparison instead of passing
        // for one of the results.
        std::optional<Result> result;
        UIIntroScreen* intro = UIIntroScreen::Offer(RewardInterstitialPopupType::Win, true, "",
                                                    [&result](Result r) { result = r; });
        Seconds(8);
        EXPECT_EQ(result, watched ? Result::Rewarded : Result::Skip);
        EXPECT_EQ(data->_coin, watched ? 2000 : 0);
        intro->Hide();  // the next case's policy is injected into a new one

        int done = 0;
        for (const std::string& e : Events("track_watch"))
            done += e.ends_with("watch_done");
        // Five offers, five finished videos in the watched round, and none in the other.
        EXPECT_EQ(done, watched ? 5 : 0);
        Frame();
    }
}

// These names are put together from a kind and an amount at run time, so a missing picture would
// otherwise go unnoticed until that reward is shown.
TEST(RewardScreenArt, EveryPictureTheScreensChooseInCodeIsThere) {
    // Looks in the game's own resources, since the check is about the pictures that ship.
    GameTest::UseSourceResources();
    std::vector<std::string> sprites = {"Sprites/UI/Title/a_good_start",
                                        "Sprites/UI/Title/level_complete", "Sprites/UI/Icon/Coins"};
    // The same number is read as a daily gift type and as a wheel type. Eight kinds with one
    // reward picture and seven wheel amounts give 64 names, plus the three above.
    for (int kind = 0; kind <= 7; ++kind) {
        sprites.push_back("Sprites/UI/Rewards/" +
                          std::string(RewardKind::Of(static_cast<DailyGiftType>(kind)).Word()));
        for (int amount : {1, 5, 10, 150, 1000, 2000, 9000}) {
            sprites.push_back(
                "Sprites/UI/LuckyWheel/" +
                UILuckyWheelItem::PictureName(static_cast<LuckyWheelType>(kind), amount));
        }
    }
    // Either format will do; an empty result means neither was found, and the failure prints the
    // name.
    for (const std::string& sprite : sprites)
        EXPECT_NE(Engine::ResourceFiles::Find(sprite, {".svg", ".png"}), "") << sprite;
}
