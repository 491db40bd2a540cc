/*
 * Schedules two local reminders when the game loses focus or quits, and clears them when it
 * returns. Both ways out go through ScheduleReminders, which cancels before it adds. Until
 * Initialize has registered the channel, the focus and quit handlers do nothing.
 */
#include "game/notifications/ManagerNotification.h"

#include "engine/core/Random.h"
#include "engine/platform/WallClock.h"
#include "framework/Platform/NotificationService.h"
#include "game/language/ManagerLanguage.h"
#include "game/progress/ManagerData.h"

namespace App {

namespace {
constexpr std::int64_t kHour = 3600;
}

void ManagerNotification::Initialize() {
    // Later calls stop here, so the channel is registered once per object.
    if (Initialized) return;
    Initialized = true;
    Halvorin::INotificationService& service = Halvorin::NotificationService::Current();
    service.RegisterChannel({kChannelId, kChannelName,
                             Halvorin::NotificationChannel::ImportanceHigh, kChannelDescription});
    service.CancelAllNotifications();
}

void ManagerNotification::OnApplicationFocus(bool focused) {
    if (!Initialized) return;
    InForeground = focused;
    if (focused) {
        Halvorin::NotificationService::Current().CancelAllNotifications();
    } else {
        ScheduleReminders();
    }
}

void ManagerNotification::OnApplicationQuit() {
    if (!Initialized) return;
    ScheduleReminders();
}

void ManagerNotification::ScheduleReminders() {
    Halvorin::NotificationService::Current().CancelAllNotifications();
    NotifyHourlyGift();
    Notify24h();
}

void ManagerNotification::NotifyHourlyGift() {
    const std::int64_t now = Engine::WallClock::Now();
    const ManagerData* data = ManagerData::Instance();
    // Without ManagerData the time point is 0, which puts the window far in the past and selects
    // the one-hour fallback.
    const std::int64_t timePoint = data ? data->_hourlyGiftData.TimePoint : 0;
    // Seconds left in the window: one opened 600 s ago has DefaultLifeTimeClaimHourlyGift minus
    // 600 left. Zero or less means it is over.
    const std::int64_t remain = timePoint + ManagerData::DefaultLifeTimeClaimHourlyGift - now;
    SendNotification(kTitle, PickBody("NotificationHourlyGiftA", "NotificationHourlyGiftB"),
                     remain > 0 ? now + remain : now + kHour);
}

void ManagerNotification::Notify24h() {
    SendNotification(kTitle, PickBody("Notification24hA", "Notification24hB"),
                     Engine::WallClock::Now() + Engine::WallClock::SecondsPerDay);
}

void ManagerNotification::SendNotification(const std::string& title, const std::string& body,
                                           std::int64_t fireTime) {
    Halvorin::NotificationService::Current().SendNotification(kChannelId, title, body, fireTime);
}

std::string ManagerNotification::PickBody(const char* keyA, const char* keyB) {
    const char* key = Engine::Random::Range(0, 2) == 0 ? keyA : keyB;
    // The text is looked up at scheduling time, so a reminder keeps the language selected at that
    // moment.
    const ManagerLanguage* language = ManagerLanguage::Instance();
    return language ? language->GetText(key) : std::string();
}

}  // namespace App
