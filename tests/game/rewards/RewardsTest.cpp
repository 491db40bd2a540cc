/*
 * Tests the reward managers behind the daily gift, the hourly ladder, the lucky wheel and the
 * login gift, using a preference store on disk and a clock that is moved by hand. A typical test
 * sets up ManagerData or calls a manager, shifts WallClock, then checks balances, indexes and time
 * points. Restart() loads the state again from what was saved, so a check after it tells what was
 * kept, not what was in memory. The last two tests run a claim in a forked process that dies by
 * SIGKILL and read the store's folder afterwards to see what survived.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <limits>

#include "game/ProgressFixture.h"
#include "game/core/ManagerEvents.h"
#include "game/rewards/ManagerDailyGift.h"
#include "game/rewards/ManagerGift.h"
#include "game/rewards/ManagerHourlyGift.h"
#include "game/rewards/ManagerLuckyWheel.h"

using namespace App;
using Engine::WallClock;
using GameTest::kStartTime;

namespace {

constexpr std::int64_t kMidnight = 1700006400;  // 2023-11-15T00:00:00Z, the day after kStartTime

struct RewardsTest : GameTest::ProgressFixture {
    ManagerData* data = nullptr;

    void SetUp() override {
        ProgressFixture::SetUp();
        data = Start();
        ASSERT_NE(data, nullptr);
    }
    // Inside the fixture this function hides the enum of the same name, so the parameter type
    // needs its App:: prefix. Expressions such as Booster::BoosterHeart in the tests still work,
    // because a name before :: is looked up among types and namespaces only.
    int Booster(App::Booster b) const { return data->_boosterAmount[b]; }
    // Keeps `data` pointing at the live ManagerData.
    ManagerData* Restart() {
        // A restart yields a new ManagerData pointer. Without this assignment, tests that go on
        // using `data` would read the state from before the restart.
        data = ProgressFixture::Restart();
        return data;
    }

    // Runs `body` in a child process that is then killed outright (SIGKILL), as a phone may
    // kill the game at any moment; the child writes through a store of its own, as a process
    // after a fork must. Answers once it is gone.
    void RunKilled(const std::function<void()>& body) {
        // The child opens a second store on the same folder, so values that the parent still holds
        // in memory must reach the disk first.
        ASSERT_TRUE(store->Flush());
        // A fork copies unwritten stdio buffers too; text left in them could be printed by both
        // processes.
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            Engine::PrefStore::SetCurrent(new Engine::PrefStore(dir.path()));
            body();
            raise(SIGKILL);
            // Reached only if the signal did not end the process. A normal exit makes the
            // WIFSIGNALED check in the parent fail, so this cannot pass for a kill.
            _exit(3);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        // The status is the same whether a listener killed the child halfway or the body ran to
        // its end. Which of the two happened shows only in what the store holds afterwards.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    }
    // Kills the process when UpdateAssets is raised: between the credit and the save.
    void KillOnUpdateAssets() {
        // Call this inside the body given to RunKilled. The listener then exists only in the
        // child's copy of the event manager; added in the parent, it would kill the test program
        // itself and also be inherited by later children.
        ManagerEvents::Instance()->AddListener(MyEventID::UpdateAssets,
                                               EventCallback(data, "kill", [] { raise(SIGKILL); }));
    }
};

}  // namespace

TEST_F(RewardsTest, TheDailyGiftMovesOnAtMidnightUtcAndStartsAgainAfterTheSeventhDay) {
    auto& daily = *ManagerDailyGift::Instance();
    ASSERT_EQ(daily.DailyGift().size(), 7u);
    // One minute before the date changes. The claim made here is followed by a new entry only 60
    // seconds later, which shows that the calendar day in UTC counts and not 24 hours since the
    // claim.
    WallClock::Set(kMidnight - 60);  // 23:59 UTC
    ASSERT_TRUE(daily.CanCollect());
    daily.Collect();
    EXPECT_FALSE(daily.CanCollect());
    EXPECT_EQ(data->_dailyGiftData.TimePoint, kMidnight - 60);
    WallClock::Set(kMidnight - 1);
    daily.Collect();
    EXPECT_EQ(data->_dailyGiftData.TimePoint, kMidnight - 60) << "a second claim is refused";
    daily.Refresh();
    EXPECT_EQ(daily.GetCurrentIndex(), 0) << "still the same day";
    WallClock::Set(kMidnight);
    // The index moves in Refresh(), not in Collect(): after the claim it was still 0, and the
    // first refresh on the new date makes it 1.
    daily.Refresh();
    EXPECT_EQ(daily.GetCurrentIndex(), 1);
    EXPECT_TRUE(daily.CanCollect());

    // Days 2..7, the last after three days away: missed days only delay the next entry.
    for (int day = 1; day < 7; ++day) {
        // Six claims, starting at index 1, each followed by one step: 1, 2, 3, 4, 5, 6 and then
        // back to 0. The three-day gap comes after the claim at index 3 and still moves the index
        // by one, to 4; a step per missed day would end the loop on another index.
        daily.Collect();
        WallClock::Add(day == 3 ? 3 * 86400 : 86400);
        daily.Refresh();
    }
    EXPECT_EQ(daily.GetCurrentIndex(), 0) << "after the seventh day the cycle starts again";
    EXPECT_EQ(data->_dailyGiftData.TimePoint, 0);
    EXPECT_TRUE(daily.CanCollect());
    EXPECT_EQ(Restart()->_dailyGiftData.CurrentIndex, 0) << "saved";
}

TEST_F(RewardsTest, ASavedDayPastTheListStartsTheCycleAgainWithOneError) {
    // Index 12 lies outside the list of seven, whose last valid index is 6. It has to be saved and
    // loaded again, because the correction is made while starting.
    data->_dailyGiftData = {kStartTime, true, 12};
    data->Save();
    // The capture must exist before the restart, since the error is logged while the saved data is
    // loaded.
    Engine::LogCapture log;
    Restart();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_EQ(ManagerDailyGift::Instance()->GetCurrentIndex(), 0);
    EXPECT_TRUE(ManagerDailyGift::Instance()->CanCollect());
}

TEST_F(RewardsTest, TheHourlyLadderOpensForThreeHoursAndLocksAfterItsLastEntry) {
    auto& hourly = *ManagerHourlyGift::Instance();
    const auto& ladder = hourly.HourlyGift();
    ASSERT_EQ(ladder.size(), 6u);
    const int coinsBefore = data->_coin;
    const auto first = hourly.Claim();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->type, HourlyGiftType::coin);
    EXPECT_EQ(data->_coin, coinsBefore + first->amount);
    // The window is counted from the first claim of the ladder. With 1000 seconds gone, 10800 -
    // 1000 = 9800 remain, and the five claims that follow do not push the end back: the ladder
    // opens again at kStartTime + 10800.
    EXPECT_EQ(hourly.TimePointHourlyGift(), kStartTime);
    WallClock::Add(1000);
    EXPECT_EQ(hourly.RemainTimeHourlyGift(), 9800);
    for (std::size_t i = 1; i < ladder.size(); ++i) {
        ASSERT_TRUE(hourly.CanCollect()) << "entry " << i << " at once";
        ASSERT_TRUE(hourly.Claim());
    }
    EXPECT_FALSE(hourly.CanCollect()) << "locked after the last entry";
    EXPECT_FALSE(hourly.Claim());
    EXPECT_FALSE(hourly.GetCurrentType().has_value());
    // The last second of the lock. Refresh() is called on both sides of the limit, so the
    // difference comes from the clock alone: 10799 seconds keep it shut, 10800 open it at index 0.
    WallClock::Set(kStartTime + 10799);
    hourly.Refresh();
    EXPECT_FALSE(hourly.CanCollect());
    WallClock::Set(kStartTime + 10800);
    hourly.Refresh();
    EXPECT_TRUE(hourly.CanCollect());
    EXPECT_EQ(hourly.GetCurrentIndex(), 0);
    EXPECT_EQ(hourly.GetIndexByType(HourlyGiftType::gem), 5);
    EXPECT_EQ(hourly.GetIndexByType(HourlyGiftType::slow), 4);

    // An unfinished ladder starts again when its window has run out.
    ASSERT_TRUE(hourly.Claim());
    ASSERT_TRUE(hourly.Claim());
    WallClock::Add(10800);
    EXPECT_TRUE(hourly.CanCollect()) << "the home screen's marker still shows a claim";
    // With two of six entries claimed and the time run out, EndWindow() is what puts the index
    // back to 0.
    hourly.EndWindow();
    EXPECT_EQ(hourly.GetCurrentIndex(), 0);
}

TEST_F(RewardsTest, TheHourlyLadderNeverReadsPastItsLastEntry) {
    // Valid indexes run from 0 to 5, so 6 is the first one past the end and -1 the first one
    // before the start. Both must give an empty claim instead of an access outside the list.
    data->_hourlyGiftData = {kStartTime, false, 6};  // a save that went past the list
    EXPECT_FALSE(ManagerHourlyGift::Instance()->CanCollect());
    EXPECT_FALSE(ManagerHourlyGift::Instance()->Claim());
    data->_hourlyGiftData = {kStartTime, false, -1};
    EXPECT_FALSE(ManagerHourlyGift::Instance()->Claim());
}

TEST_F(RewardsTest, TheWheelsBandsPickTheirSlotsAndEachSlotRestsWhereItIsFound) {
    // The pairs sit on the edges of the bands, where an error of one would show: 253 is the last
    // draw of slot 0 and 254 the first of slot 1. Draws run from 0 to 999, and the bands differ
    // widely in width: slot 0 takes 254 draws, slot 11 only 998 and 999.
    const std::pair<int, int> draws[] = {{0, 0},   {253, 0},  {254, 1},  {503, 1},
                                         {504, 2}, {943, 3},  {944, 4},  {993, 8},
                                         {994, 9}, {997, 10}, {998, 11}, {999, 11}};
    for (const auto& [r, slot] : draws)
        EXPECT_EQ(ManagerLuckyWheel::SlotForDraw(r), slot) << "r = " << r;
    // The slots are 30 degrees apart. Slot 6 rests at -(360 - 6 * 30) = -180, and the final angle
    // adds four whole turns: -180 - 4 * 360 = -1620. Slot 0 rests at 0 and not at -360.
    EXPECT_FLOAT_EQ(ManagerLuckyWheel::FinalAngle(6), -1620);
    EXPECT_FLOAT_EQ(ManagerLuckyWheel::StopAngle(6), -180);
    EXPECT_FLOAT_EQ(ManagerLuckyWheel::StopAngle(0), 0);
    EXPECT_FLOAT_EQ(ManagerLuckyWheel::StopAngle(1), -330);
    // Going from slot to angle and back must return the same slot, so no two slots can share a
    // resting place.
    for (int slot = 0; slot < ManagerLuckyWheel::kSlots; ++slot)
        EXPECT_EQ(ManagerLuckyWheel::SlotOfStopAngle(ManagerLuckyWheel::StopAngle(slot)), slot);
}

TEST_F(RewardsTest, AWheelPrizeIsTheSlotsKindWithItsEntrysAmountAndCostsOneSpin) {
    auto& wheel = *ManagerLuckyWheel::Instance();
    EXPECT_FALSE(wheel.Spin()) << "no spin left";
    wheel.SpinCount(3);
    // Spin() only checks that a spin is left; Award() takes it. Three awards therefore bring the
    // count from 3 to 0, and the fourth is refused.
    ASSERT_TRUE(wheel.Spin());
    EXPECT_EQ(wheel.SpinCount(), 3) << "counted when the prize is awarded";
    EXPECT_EQ(wheel.Award(6), 1000);
    EXPECT_EQ(data->_coin, 1000);
    EXPECT_EQ(wheel.Award(9), 10);
    EXPECT_EQ(Booster(Booster::BoosterHeart), 10);
    EXPECT_EQ(wheel.Award(2), 1);
    EXPECT_EQ(Booster(Booster::BoosterBom), 1);
    EXPECT_EQ(wheel.SpinCount(), 0);
    EXPECT_FALSE(wheel.Award(0)) << "no prize without a spin";
    EXPECT_EQ(data->_gem, 0);
    auto* saved = Restart();
    EXPECT_EQ(saved->_coin, 1000);
    EXPECT_EQ(saved->_luckyWheelData.SpinCount, 0);
}

TEST_F(RewardsTest, ASavedSpinCountAtTheIntLimitStaysThereWhenATurnIsTaken) {
    auto& wheel = *ManagerLuckyWheel::Instance();
    // Adding one to the largest int would overflow, which is undefined behaviour for a signed
    // type. The turn still counts as taken, but the count stays at the limit.
    data->_luckyWheelData.SpinCount = std::numeric_limits<int>::max();
    ASSERT_TRUE(wheel.TakeFreeTurn());
    EXPECT_EQ(wheel.SpinCount(), std::numeric_limits<int>::max());
}

TEST_F(RewardsTest, TheFreeTurnLocksForAnHourAndTheAdvertisementTurnForTwelveOnItsOwn) {
    auto& wheel = *ManagerLuckyWheel::Instance();
    ASSERT_TRUE(wheel.TakeFreeTurn());
    EXPECT_EQ(wheel.SpinCount(), 1);
    EXPECT_EQ(wheel.RemainTimeClickFree(), 3600);
    EXPECT_EQ(wheel.RemainTimeClickAds(), 0) << "the advertisement turn is independent";
    // One second short of the hour the free turn is refused, while the advertisement turn can be
    // taken. Its twelve hours start here, so one second later 43199 seconds remain, and the count
    // of 3 comes from two free turns and one advertisement turn.
    WallClock::Add(3599);
    EXPECT_FALSE(wheel.TakeFreeTurn());
    ASSERT_TRUE(wheel.TakeAdsTurn());
    EXPECT_FALSE(wheel.TakeAdsTurn());
    WallClock::Add(1);
    EXPECT_TRUE(wheel.TakeFreeTurn());
    EXPECT_EQ(wheel.SpinCount(), 3);
    EXPECT_EQ(wheel.RemainTimeClickAds(), 43200 - 1);

    // A restart after the clocks have run out forgets them.
    WallClock::Add(43200);
    Restart();
    EXPECT_EQ(data->_luckyWheelData.TimePointClickFree, 0);
    EXPECT_EQ(data->_luckyWheelData.TimePointClickAds, 0);
    EXPECT_EQ(data->_luckyWheelData.SpinCount, 3);
}

TEST_F(RewardsTest, ABoughtTurnNeedsTheCoins) {
    auto& wheel = *ManagerLuckyWheel::Instance();
    // One coin short, then exactly the price: equality is enough. The refused purchase leaves the
    // spin count at 0.
    data->_coin = 499;
    EXPECT_FALSE(wheel.BuyTurn(500));
    EXPECT_EQ(wheel.SpinCount(), 0);
    data->_coin = 500;
    EXPECT_TRUE(wheel.BuyTurn(500));
    EXPECT_EQ(data->_coin, 0);
    EXPECT_EQ(wheel.SpinCount(), 1);
}

TEST_F(RewardsTest, TheLoginGiftGrowsWithEachClaimOfARunAndStartsAgainAfterARestart) {
    auto* gift = ManagerGift::Instance();
    ASSERT_TRUE(gift->config.isActiveLoginGift);
    EXPECT_FALSE(gift->IsOffered()) << "from the second start on";
    // The comma expression restarts first and fetches the instance afterwards, so the pointer
    // belongs to the new session.
    gift = (Restart(), ManagerGift::Instance());
    EXPECT_EQ(gift->SessionCanShow(), 2);
    EXPECT_TRUE(gift->IsOffered());
    std::vector<int> claims;
    for (int i = 0; i < 4; ++i) {
        claims.push_back(gift->Claim(1));
        EXPECT_FALSE(gift->CanCollect());
        EXPECT_EQ(gift->Claim(1), 0) << "refused until its time";
        // Moving the clock by the configured wait makes the next claim possible. The amounts grow
        // by 50 from 100 and stop at 200, so the fourth claim pays 200 again and the sum is 100 +
        // 150 + 200 + 200 = 650.
        WallClock::Add(gift->config.lifeTime);
    }
    EXPECT_EQ(claims, (std::vector<int>{100, 150, 200, 200}));
    EXPECT_EQ(data->_coin, 650);
    gift = (Restart(), ManagerGift::Instance());
    EXPECT_EQ(gift->GetReward(), 100);
    EXPECT_EQ(gift->Claim(4), 400) << "the advertisement bonus";
}

TEST_F(RewardsTest, LoginGiftSettingsComeFromRemoteThenTheResourceAndNeverGoNegative) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> remote;
        int errors;
        int amount;
        bool active;
        int increaseReward;
    };
    // The settings are merged member by member: the second case sets two members and still gets
    // increaseReward 50 from the resource. Text that cannot be parsed, a value that is no object
    // and a member of the wrong type each log one error and leave the resource's values. Negative
    // numbers become 0 without an error.
    const std::vector<Case> cases = {
        {"remote {} reads the resource", {}, 0, 100, true, 50},
        {"remote values win",
         {{"gift_config_v2", R"({"amount": 300, "isActiveLoginGift": false})"}},
         0,
         300,
         false,
         50},
        {"malformed remote", {{"gift_config_v2", "{amount: 300"}}, 1, 100, true, 50},
        {"remote not an object", {{"gift_config_v2", "[300]"}}, 1, 100, true, 50},
        {"negative remote amounts",
         {{"gift_config_v2", R"({"amount": -5, "increaseReward": -1})"}},
         0,
         0,
         true,
         0},
        {"a wrongly typed member", {{"gift_config_v2", R"({"amount": "lots"})"}}, 1, 100, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseRemoteConfig(c.remote);
        Engine::LogCapture log;
        // The settings are read at start, so the remote values must be in place before this
        // restart.
        auto* gift = (Restart(), ManagerGift::Instance());
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), c.errors);
        if (c.errors) {
            EXPECT_TRUE(log.Contains("gift_config_v2"));
        }
        EXPECT_EQ(gift->config.amount, c.amount);
        EXPECT_EQ(gift->config.isActiveLoginGift, c.active);
        EXPECT_EQ(gift->config.increaseReward, c.increaseReward);
    }

    // A remote configuration that lacks the key reads the resource, with one error naming it.
    Halvorin::ServiceLocator::Instance().Provide(
        std::make_shared<Halvorin::EditorRemoteConfigManager>(
            Halvorin::RemoteConfigDefaults{{"reward_interstitial_data", std::string("{}")}}));
    Engine::LogCapture log;
    auto* gift = (Restart(), ManagerGift::Instance());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("gift_config_v2"));
    EXPECT_EQ(gift->config.amount, 100);
}

TEST_F(RewardsTest, AKillAtAnyStepOfAWheelPrizeNeitherLosesItNorCountsItTwice) {
    auto& wheel = *ManagerLuckyWheel::Instance();
    wheel.SpinCount(1);
    // Opens the folder with a fresh store, because the parent's own store knows nothing of what
    // the child wrote. The fixture's store is made current again before returning, as the
    // temporary one is gone after that.
    auto onDisk = [this] {
        Engine::PrefStore disk(dir.path());
        Engine::PrefStore::SetCurrent(store.get());
        return std::pair(disk.GetInt("luckywheelspincount"), disk.GetInt("coin"));
    };
    RunKilled([&] {
        KillOnUpdateAssets();
        wheel.Award(6);
    });
    EXPECT_EQ(onDisk(), std::pair(1, 0)) << "killed between the credit and the save: as before";
    // The parent's manager was not touched by the first child, so this one starts with one spin
    // again, and without the killing listener.
    RunKilled([&] { wheel.Award(6); });
    EXPECT_EQ(onDisk(), std::pair(0, 1000)) << "killed after the award: both kept";
}

TEST_F(RewardsTest, AKillAtAnyStepOfTheLoginGiftNeitherLosesItNorGrantsItTwice) {
    auto* gift = ManagerGift::Instance();
    // Moves the clock off kStartTime, so that the saved stamp can only come from the moment of the
    // claim.
    WallClock::Add(5);
    auto onDisk = [this] {
        Engine::PrefStore disk(dir.path());
        Engine::PrefStore::SetCurrent(store.get());
        return std::pair(disk.GetInt("coin"), disk.GetLong("gifttimepoint"));
    };
    RunKilled([&] {
        KillOnUpdateAssets();
        gift->Claim(1);
    });
    EXPECT_EQ(onDisk(), std::pair(0, std::int64_t{0}));
    // The claim works in the first session although the gift is not yet offered then: IsOffered()
    // decides about showing it, not about paying.
    RunKilled([&] { gift->Claim(1); });
    EXPECT_EQ(onDisk(), std::pair(100, kStartTime + 5)) << "credited and stamped together";
}
