#pragma once

#include <cstdint>
#include <string>

#include "game/core/Singleton.h"

namespace App {

// The two reminders the device shows while the game is away: when the hourly gift's window is
// over, and a day later. They are scheduled each time the game loses the focus or quits, and
// every notification is cancelled each time it comes back. Nothing happens before Initialize
// (the home screen calls it when it starts).
class ManagerNotification : public Singleton<ManagerNotification> {
public:
    static constexpr const char* kChannelId = "velmora_chanel0";
    static constexpr const char* kChannelName = "Default Channel";
    static constexpr const char* kChannelDescription = "Generic notifications";
    static constexpr const char* kTitle = "Velmora";

    bool Initialized = false;
    bool InForeground = true;

    // Once: registers the channel and cancels whatever was left from before.
    void Initialize();

    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // Cancels what is pending, then schedules the hourly-gift reminder and the 24-hour one, so
    // that a focus loss followed by a quit leaves two reminders, not four.
    void ScheduleReminders();
    // At the end of the hourly gift's window when one is open, else in an hour.
    void NotifyHourlyGift();
    void Notify24h();
    void SendNotification(const std::string& title, const std::string& body, std::int64_t fireTime);

    // The body text: one of the two language keys, with equal chance; empty without languages.
    static std::string PickBody(const char* keyA, const char* keyB);
};

}  // namespace App
