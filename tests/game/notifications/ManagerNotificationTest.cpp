/*
 * Checks which local reminders are pending after application events: losing focus, going to the
 * background or quitting leaves a pair, and regaining focus empties the list. Events go through
 * the fixture's AppFocus or straight into the world, and the outcome is read back from the local
 * service's pending list. Time moves only when a test adds to WallClock, so due times can be
 * compared exactly. Scheduling starts only after Initialize, so the tests that expect reminders
 * call it first.
 */
#include "game/notifications/ManagerNotification.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "bridges/local/LocalNotificationService.h"
#include "engine/platform/AppFocus.h"
#include "game/ProgressFixture.h"
#include "game/language/ManagerLanguage.h"

using namespace App;
using Engine::WallClock;
using GameTest::kStartTime;
using ::testing::AnyOf;

namespace {

struct ManagerNotificationTest : GameTest::ProgressFixture {
    ManagerData* data = nullptr;
    ManagerNotification* manager = nullptr;

    void SetUp() override {
        ProgressFixture::SetUp();
        data = Start();
        manager = ManagerNotification::Instance();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use manager
        // without checking it for null.
        ASSERT_NE(manager, nullptr);
    }
    const std::vector<Halvorin::LocalNotificationService::Notification>& Pending() const {
        return Halvorin::LocalServices::Notifications()->Pending();
    }
    // An application event, delivered as the window and the headless runner deliver it.
    void Deliver(Engine::AppEvent event) { app.Deliver(*world, event); }

    Engine::AppFocus app;
    std::string Text(const char* key) const { return ManagerLanguage::Instance()->GetText(key); }
};

}  // namespace

TEST_F(ManagerNotificationTest,
       ALostFocusSchedulesTheHourlyReminderAtTheWindowsEndAndOneADayLater) {
    manager->Initialize();
    // The hourly gift's window was opened 1000 s ago.
    data->_hourlyGiftData.TimePoint = kStartTime;
    WallClock::Add(1000);
    Deliver(Engine::AppEvent::FocusLost);
    ASSERT_EQ(Pending().size(), 2u);
    // The window lasts 10800 s. With 1000 s of it gone, 9800 s are left, so the reminder is due at
    // kStartTime + 10800.
    EXPECT_EQ(Pending()[0].due, kStartTime + 1000 + 9800);
    EXPECT_EQ(Pending()[1].due, kStartTime + 1000 + 86400);
    for (const auto& n : Pending()) {
        EXPECT_EQ(n.title, "Velmora");
        EXPECT_EQ(n.channel, "velmora_chanel0");
    }
    EXPECT_THAT(Pending()[0].text,
                AnyOf(Text("NotificationHourlyGiftA"), Text("NotificationHourlyGiftB")));
    EXPECT_THAT(Pending()[1].text, AnyOf(Text("Notification24hA"), Text("Notification24hB")));
    // If the language lookup gave empty texts, the match above would accept an empty reminder, so
    // this is checked separately.
    EXPECT_FALSE(Pending()[0].text.empty());
    EXPECT_FALSE(manager->InForeground);

    // Without an open window the hourly reminder comes in an hour.
    data->_hourlyGiftData.TimePoint = 0;
    Deliver(Engine::AppEvent::FocusGained);
    EXPECT_TRUE(Pending().empty()) << "coming back cancels everything";
    EXPECT_TRUE(manager->InForeground);
    Deliver(Engine::AppEvent::Background);
    ASSERT_EQ(Pending().size(), 2u);
    // A time point of 0 means no window is open, so the wait is a plain 3600 s. The clock has not
    // moved since the first loss and still stands at kStartTime + 1000.
    EXPECT_EQ(Pending()[0].due, kStartTime + 1000 + 3600);
}

TEST_F(ManagerNotificationTest, AFocusLossThenAQuitLeavesTwoRemindersNotFour) {
    manager->Initialize();
    Deliver(Engine::AppEvent::FocusLost);
    WallClock::Add(60);
    world->SendApplicationQuit();  // as the program does when it quits
    // The pair from the focus loss must be replaced, not added to. The due time below counts from
    // 60 s later, which shows that the newer pair is the one kept.
    ASSERT_EQ(Pending().size(), 2u);
    EXPECT_EQ(Pending()[1].due, kStartTime + 60 + 86400) << "the quit's own pair";
}

TEST_F(ManagerNotificationTest,
       BeforeInitializeNothingIsScheduledOrCancelledAndTheChannelComesOnce) {
    // Drops whatever was recorded before, so the list holds only calls made from here on.
    notifications.clear();
    Deliver(Engine::AppEvent::FocusLost);
    Deliver(Engine::AppEvent::FocusGained);
    world->SendApplicationQuit();
    EXPECT_TRUE(notifications.empty());
    EXPECT_TRUE(manager->InForeground);

    manager->Initialize();
    // The second call must have no effect: the record shows one registration and one cancel in
    // total.
    manager->Initialize();
    std::vector<std::string> calls;
    for (const auto& line : notifications)
        calls.push_back(line["name"]);
    EXPECT_EQ(calls, (std::vector<std::string>{"register_channel", "cancel_all"}));
    const auto& channels = Halvorin::LocalServices::Notifications()->Channels();
    ASSERT_EQ(channels.size(), 1u);
    EXPECT_EQ(channels[0].Id, "velmora_chanel0");
    EXPECT_EQ(channels[0].Name, "Default Channel");
    EXPECT_EQ(channels[0].Importance, 4);
    EXPECT_EQ(channels[0].Description, "Generic notifications");
}
