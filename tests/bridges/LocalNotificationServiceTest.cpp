/*
 * Drives the file-backed notification service through its public calls and checks three outcomes:
 * the JSON lines it appends to its file, the trace lines it emits and the list of notifications
 * still pending. A test that needs a restart installs the services again over the same folder, and
 * the new service rebuilds its channels and pending list from the file the last one left. Time
 * moves solely when a test sets the pinned clock, so moving it past a due time between two starts
 * stands for the game being closed meanwhile.
 */
#include "bridges/local/LocalNotificationService.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridges/LocalServicesFixture.h"
#include "engine/core/Log.h"
#include "engine/platform/SystemBanner.h"
#include "engine/platform/WallClock.h"
#include "framework/Platform/NotificationService.h"

using Halvorin::LocalNotificationService;
using Halvorin::NotificationChannel;

namespace {

constexpr std::int64_t kNow = 1700000000;  // 2023-11-14T22:13:20Z

// Notifications over this test's data folder, the wall clock pinned at kNow.
class LocalNotifications : public LocalServicesFixture {
protected:
    void SetUp() override {
        LocalServicesFixture::SetUp();
        // A source that keeps returning 0 means no time passes between two Set calls, so the "at"
        // of a record is exactly the value last set. TearDown removes both settings because the
        // clock is shared by the whole process.
        Engine::WallClock::SetElapsedSource([] { return 0.0; });
        Engine::WallClock::Set(kNow);
        Engine::SystemBanner::Clear();
    }
    void TearDown() override {
        Engine::SystemBanner::Clear();
        Engine::WallClock::SetElapsedSource(nullptr);
        Engine::WallClock::UseSystemClock();
        LocalServicesFixture::TearDown();
    }
    // What the process's notification service is after an install over this folder.
    LocalNotificationService& Start() {
        // Installing again replaces the current services, so a test stops using the reference from
        // an earlier Start once it calls this again.
        Install();
        return *Halvorin::LocalServices::Notifications();
    }
    static NotificationChannel Channel() {
        return {"velmora_chanel0", "Default Channel", 4, "Generic notifications"};
    }
};

}  // namespace

TEST_F(LocalNotifications, EveryCallIsALineOfTheFileAndOfTheTraceAndThePendingOnesAreListed) {
    LocalNotificationService& service = Start();
    EXPECT_EQ(&Halvorin::NotificationService::Current(), &service) << "installed as the service";
    service.RegisterChannel(Channel());
    // This one is cancelled next: it leaves the pending list, but its line stays in the file,
    // which is why four lines are expected below and one pending notification.
    service.SendNotification("velmora_chanel0", "Velmora", "old", kNow + 60);
    service.CancelAllNotifications();
    service.SendNotification("velmora_chanel0", "Velmora", "Your gift is ready", kNow + 9800);

    const auto lines = ReadLines(LocalNotificationService::FileName);
    ASSERT_EQ(lines.size(), 4u);
    // ordered_json keeps its members in sequence and compares them so, which makes the order of
    // the members in the file part of what is checked.
    EXPECT_EQ(lines[0],
              nlohmann::ordered_json::parse(
                  R"({"call":"register_channel","at":1700000000,"channel":"velmora_chanel0",
                                "channelName":"Default Channel","importance":4,
                                "description":"Generic notifications"})"));
    EXPECT_EQ(lines[2], nlohmann::ordered_json::parse(R"({"call":"cancel_all","at":1700000000})"));
    // 9800 seconds are 2 h 43 min 20 s, so 22:13:20 on the 14th becomes 00:56:40 on the 15th; the
    // date has to roll over as well.
    EXPECT_EQ(lines[3], nlohmann::ordered_json::parse(
                            R"({"call":"schedule","at":1700000000,"channel":"velmora_chanel0",
                                "title":"Velmora","text":"Your gift is ready","due":1700009800,
                                "dueUtc":"2023-11-15T00:56:40Z"})"));
    const auto traced = Traced("notification");
    ASSERT_EQ(traced.size(), 4u);
    EXPECT_EQ(traced[3]["name"], "schedule");
    EXPECT_EQ(traced[3]["due"], kNow + 9800);
    EXPECT_EQ(traced[0]["channelName"], "Default Channel");

    EXPECT_EQ(service.PendingJson(),
              nlohmann::json::parse(R"([{"channel":"velmora_chanel0","title":"Velmora",
                                         "text":"Your gift is ready","due":1700009800,
                                         "dueUtc":"2023-11-15T00:56:40Z"}])"));
}

TEST_F(LocalNotifications, TheNextStartShowsWhatFellDueWhileClosedAndKeepsTheRestPending) {
    {
        LocalNotificationService& service = Start();
        service.RegisterChannel(Channel());
        service.SendNotification("velmora_chanel0", "Velmora", "hourly", kNow + 9800);
        service.SendNotification("velmora_chanel0", "Velmora", "daily", kNow + 86400);
    }
    // 10000 lies between the two due times: "hourly" at 9800 fell due 200 seconds ago, "daily" at
    // 86400 is still ahead.
    Engine::WallClock::Set(kNow + 10000);
    // Drops the trace lines of the first run, so the single "shown" line below must come from the
    // second start.
    _trace.clear();
    LocalNotificationService& next = Start();
    ASSERT_EQ(next.Pending().size(), 1u);
    EXPECT_EQ(next.Pending()[0].text, "daily");
    ASSERT_EQ(next.Channels().size(), 1u) << "the channel stays registered";
    ASSERT_EQ(Engine::SystemBanner::Count(), 1u);
    EXPECT_EQ(Engine::SystemBanner::Current()->title, "Velmora");
    EXPECT_EQ(Engine::SystemBanner::Current()->text, "hourly");
    const auto traced = Traced("notification");
    ASSERT_EQ(traced.size(), 1u);
    EXPECT_EQ(traced[0]["name"], "shown");
    EXPECT_EQ(traced[0]["text"], "hourly");

    // Shown once: a third start does not show it again.
    Engine::SystemBanner::Clear();
    LocalNotificationService& third = Start();
    EXPECT_EQ(third.Pending().size(), 1u);
    EXPECT_EQ(Engine::SystemBanner::Count(), 0u);

    // What is cancelled is never shown.
    third.CancelAllNotifications();
    // Two days are 172800 seconds, past the 86400 of "daily", so it would be shown here had the
    // cancellation not been read back from the file.
    Engine::WallClock::Set(kNow + 2 * 86400);
    EXPECT_TRUE(Start().Pending().empty());
    EXPECT_EQ(Engine::SystemBanner::Count(), 0u);
}

TEST_F(LocalNotifications, ADamagedLineOfAnEarlierRunIsOneErrorAndTheOthersAreRead) {
    WriteFile(LocalNotificationService::FileName,
              R"({"call":"schedule","at":1,"channel":"c","title":"A","text":"a","due":1800000000})"
              "\n{\"call\":\"schedule\",\"title\":\n"
              R"({"call":"teleport"})"
              "\n\n"
              R"({"call":"schedule","at":1,"channel":"c","title":"B","text":"b","due":"soon"})"
              "\n"
              R"({"call":"schedule","at":1,"channel":"c","title":"C","text":"c","due":1800000001})"
              "\n");
    Engine::LogCapture log;
    LocalNotificationService& service = Start();
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("line 2 is not a notification record"));
    ASSERT_EQ(service.Pending().size(), 2u);
    EXPECT_EQ(service.Pending()[0].title, "A");
    EXPECT_EQ(service.Pending()[1].title, "C");
}

TEST_F(LocalNotifications, ANotificationOnAnUnregisteredChannelIsKeptWithAWarning) {
    Engine::LogCapture log;
    LocalNotificationService& service = Start();
    // Due one second ahead of a clock that stands still, so it remains pending when the list is
    // read.
    service.SendNotification("elsewhere", "Velmora", "text", kNow + 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains("unregistered channel \"elsewhere\""));
    EXPECT_EQ(service.Pending().size(), 1u);
}
